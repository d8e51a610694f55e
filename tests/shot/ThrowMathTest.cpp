// The thrower's geometry against the rim: the assisted speed, the assistance window and the too-close
// check, on a bare scene (a camera, the rim's entry and a ball).
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/shot/BasketBall.h"
#include "game/shot/PlayerHoopHelper.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace game;

namespace {

// The helper takes the scene size when it is made.
struct SceneSizeSetting {
    // Writes a static that other tests read too, so the destructor puts it back even when a test
    // leaves early on a failed assertion.
    explicit SceneSizeSetting(float sceneSize) { GameStateTracker::sceneSize = sceneSize; }
    ~SceneSizeSetting() { GameStateTracker::Reset(); }
};

// Member order is part of the design. Members are built top to bottom, so the scene size is set
// before the helper reads it, and the helper comes after the objects it is given. Destruction runs
// in reverse, which resets the size last.
struct Geometry {
    SceneSizeSetting size;
    engine::Engine engine;
    engine::GameObject& pass1 = engine.CreateObject("pass1");
    engine::GameObject& panel = engine.CreateObject("TooCloseToHoopPanel");
    engine::Camera& camera = engine.CreateObject("camera").AddComponent<engine::Camera>();
    BasketBall& ball = engine.CreateObject("ball").AddComponent<BasketBall>();
    PlayerHoopHelper helper{engine, &pass1, &camera, &panel};

    // The default gravity is the outdoor one whatever scene size is passed, so a test of speeds at
    // another size has to give its own value.
    explicit Geometry(float sceneSize, float gravity = -9.0f * std::sqrt(SceneSizes::Outdoor))
        : size(sceneSize) {
        engine.System<engine::PhysicsWorld>().SetGravity({0, gravity, 0});
        helper.ball = &ball;
        // Starts hidden, so a visible panel can only be the helper's doing.
        panel.SetActive(false);
    }

    /// The rim's entry dx ahead of the ball (horizontally) and dy above it; a level camera looks along.
    void Place(float dx, float dy) {
        // The ball sits at height 1 and the rim lies along z: Place(3, 1) puts the entry at (0, 2,
        // 3). The camera and its target share the height 1.2, which makes the view level.
        ball.transform().SetPosition({0, 1, 0});
        pass1.transform().SetPosition({0, 1 + dy, dx});
        camera.transform().SetPosition({0, 1.2f, -0.5f});
        camera.transform().LookAt({0, 1.2f, 10});
    }
};

} // namespace

TEST(ThrowMath, TheAssistedSpeedCarriesADragFreeBallThroughTheRimsEntry) {
    // Outdoor gravity (-8.538) and a level camera: the throw leaves at 45°.
    struct Case {
        // NAN as the speed marks a target that cannot be reached.
        float dx, dy, speed;
    };
    // The speeds follow from v² = g·dx² / (2·cos²45°·(dx − dy)). For dx 3 and dy 0 that is 8.538·9
    // / 3 = 25.6, so v is 5.06; for dy 1 it is 38.4, so v is 6.20. At dy 3 the divisor is 0 and at
    // dy 4 it is negative, so no finite speed exists.
    for (const Case c : {Case{3, 0, 5.06f}, Case{3, 1, 6.20f}, Case{3, 3, NAN}, Case{3, 4, NAN}}) {
        SCOPED_TRACE(::testing::Message() << "dx " << c.dx << " dy " << c.dy);
        Geometry g(SceneSizes::Outdoor);
        g.Place(c.dx, c.dy);
        EXPECT_FLOAT_EQ(g.helper.GetThrowAngle(45.0f), 45.0f);
        const float n = g.helper.CalculateNecessaryVelocityForScore(45.0f);
        if (std::isnan(c.speed))
            EXPECT_TRUE(!std::isfinite(n)) << n; // at or above the 45° line: unreachable
        else
            EXPECT_NEAR(n, c.speed, 0.01f);
    }
}

TEST(ThrowMath, TheLaunchElevationIsTheCamerasPitchPlusTheAngle) {
    Geometry g(SceneSizes::Outdoor);
    // Pitch -30 gives an elevation of 15°, and 60 gives 105°, past the vertical, so the sum is
    // expected without any clamping.
    for (float pitch : {-30.0f, 0.0f, 20.0f, 60.0f}) {
        // The pitch is negated because a positive turn about x tips the +z axis downwards.
        g.camera.transform().SetRotation(glm::angleAxis(glm::radians(-pitch), glm::vec3(1, 0, 0)));
        EXPECT_NEAR(g.helper.GetThrowAngle(45.0f), 45.0f + pitch, 1e-3f) << pitch;
    }
}

// The window figures fit a half-width of the necessary speed times the mean of help and accuracy:
// 10·(0.4 + 0.5)/2 = 4.5 and 10·(0.2 + 0)/2 = 1. The edges count as inside. Help must also be
// above zero, since full accuracy at exactly the needed speed is still refused without it.
TEST(ThrowMath, TheAssistanceWindowWidensWithTheHoopsHelpAndTheBallsAccuracy) {
    engine::Engine e;
    Hoop& hoop = e.CreateObject("hoop").AddComponent<Hoop>();
    BasketBall& ball = e.CreateObject("ball").AddComponent<BasketBall>();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float help, accuracy, user, necessary;
        bool helped;
    };
    const Case cases[] = {
        {0.4f, 0.5f, 5.5f, 10, true},                                    // window ±4.5
        {0.4f, 0.5f, 14.5f, 10, true},                                   // on the edge
        {0.4f, 0.5f, 14.6f, 10, false},  {0.2f, 0.0f, 9.0f, 10, true},   // window ±1
        {0.2f, 0.0f, 8.9f, 10, false},   {0.0f, 1.0f, 10.0f, 10, false}, // a hoop without help never corrects
        {-0.1f, 1.0f, 10.0f, 10, false}, {0.4f, 0.5f, 10.0f, NAN, false}, // unreachable
        {0.4f, 0.5f, 10.0f, inf, false},                                  // straight up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.help << " " << c.accuracy << " " << c.user << " " << c.necessary);
        hoop.hoopThrowHelpFactor = c.help;
        ball.accuracy = c.accuracy;
        EXPECT_EQ(PlayerHoopHelper::DecideThrowHelping(c.user, c.necessary, &hoop, &ball), c.helped);
    }
    // Without a hoop the answer is no, even though the two speeds match exactly.
    EXPECT_FALSE(PlayerHoopHelper::DecideThrowHelping(10, 10, nullptr, &ball));
}

// The cases sit on both sides of each size's limit: between 1.8 and 1.85 outdoors, 0.99 and 1.0 on
// the floor, 0.29 and 0.3 on the table.
TEST(ThrowMath, TooCloseToTheRimShowsTheWarningAndRefuses) {
    struct Case {
        float sceneSize, distance;
        bool allowed, panelShown;
    };
    const Case cases[] = {
        {SceneSizes::Outdoor, 1.8f, false, true},
        {SceneSizes::Outdoor, 1.85f, true, false},
        {SceneSizes::Floor, 0.99f, false, true},
        {SceneSizes::Floor, 1.0f, true, false},
        {SceneSizes::Table, 0.29f, false, true},
        {SceneSizes::Table, 0.3f, true, false},
        {0.7f, 0.01f, true, false}, // a size that is none of the three: always allowed, panel untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sceneSize << " at " << c.distance);
        Geometry g(c.sceneSize);
        // The rim is 1 above the ball in every case. At 0.29 across, the straight line is about
        // 1.04, yet the table case is refused, so the limit applies to the horizontal distance.
        g.Place(c.distance, 1.0f);
        EXPECT_EQ(g.helper.CheckAllowedHoopDistance(), c.allowed);
        EXPECT_EQ(g.panel.activeSelf(), c.panelShown);
    }
}

TEST(ThrowMath, AReplacedHoopIsMeasuredAgainstTheNewRim) {
    Geometry g(SceneSizes::Outdoor);
    g.Place(3, 0);
    // After this g.pass1 refers to a destroyed object, so Place, which moves it, must not be
    // called again in this test.
    g.engine.DestroyNow(&g.pass1);
    auto& hoop = g.engine.CreateObject("hoop");
    auto& rim = g.engine.CreateObject(std::string(Hoop::RIM), &hoop);
    auto& entry = g.engine.CreateObject(std::string(Hoop::PASS1), &rim);
    // Hoop is added by hand without a template, so its rim reference has to be set here.
    hoop.AddComponent<Hoop>().rim = &rim;
    entry.transform().SetPosition({4, 1, 0});
    // The ball is still at (0, 1, 0) from Place, so the new entry is 4 away. The old rim would
    // have given 3, and measuring from the camera about 4.03.
    EXPECT_FLOAT_EQ(g.helper.GetHorizontalDistanceToRim(), 4.0f);
}
