// The thrower on the real hoop, ball and physics: what a throw launches, what the swipe and the wind do
// to it, and the throws that must do nothing.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenUnits.h"
#include "engine/ui/Widgets.h"
#include "game/hoop/HoopBehaviour.h"
#include "game/shot/Self.h"
#include "game/shot/ThrowSliderController.h"
#include "tests/support/ShotFixture.h"

#include <gtest/gtest.h>

using namespace game;
using shot_testing::ShotFixture;
using shot_testing::ShotOptions;

namespace {

// The thrower's launch direction: 45° above the view, in the camera's vertical plane.
glm::vec3 LaunchDirection(const engine::Camera& camera) {
    // The angle turns from the camera's up vector towards its forward one, both unit length and at
    // right angles. At 45° the two shares are equal, 0.707 each, so a level camera throws half up
    // and half ahead.
    const float a = glm::radians(Player::BALL_THROW_ANGLE);
    return glm::normalize(std::cos(a) * camera.transform().up() + std::sin(a) * camera.transform().forward());
}

// The speed the ball was launched with, read from its horizontal velocity (which gravity leaves alone).
float LaunchSpeed(const ShotFixture& shot, const BasketBall& ball) {
    // Dividing by the horizontal share of the unit launch direction turns ground speed back into
    // full speed: with a level camera that share is 0.707, so 4.24 across the ground means a
    // launch at 6. The camera must still stand as it did at the throw, and its pitch must not make
    // the launch vertical, or the divisor is zero. Nothing but gravity may have acted on the ball
    // in between.
    const glm::vec3 v = ball.GetComponent<engine::Rigidbody>()->velocity();
    const glm::vec3 d = LaunchDirection(*shot.camera);
    return glm::length(glm::vec2(v.x, v.z)) / glm::length(glm::vec2(d.x, d.z));
}

// A level camera at a spot in front of the hoop, looking over it.
void LookLevel(ShotFixture& shot, float distance) {
    // AimAtRim sets the spot and the height. Looking at a point at the eye's own height then takes
    // the pitch out again, which keeps the launch direction well away from the vertical that
    // LaunchSpeed cannot divide by. The wait comes last because callers dereference Ball()
    // straight afterwards.
    shot.AimAtRim(distance, shot.DefaultCameraHeight());
    const glm::vec3 eye = shot.camera->transform().position();
    shot.camera->transform().LookAt(eye - shot.Front());
    shot.WaitForBall();
}

} // namespace

// Compares the flight with the closed formula at every physics step, not just at its end. An
// integrator that is merely close would fail: with steps of 0.02 s, a semi-implicit Euler step
// drifts by ½·g·dt·t, about 0.03 units after 0.4 s at size 0.7, against a tolerance of 0.00007.
TEST(Throw, TheBallFollowsTheExactProjectileOfItsLaunchSpeedUnderTheScaledGravity) {
    // 0.7 is none of the three sizes: full speed and plain scaled gravity.
    for (float s : {SceneSizes::Table, SceneSizes::Floor, SceneSizes::Outdoor, 0.7f}) {
        SCOPED_TRACE(s);
        ShotFixture shot(ShotOptions{.sceneSize = s});
        // Gravity grows with the square root of the scene size, and the table alone gets half of
        // that. For 0.7 it is -9 × 0.837 = -7.53.
        const float gravity = -9.0f * std::sqrt(s) * (s == SceneSizes::Table ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(shot.engine.System<engine::PhysicsWorld>().gravity().y, gravity);
        shot.hoop->hoopThrowHelpFactor = 0.0f; // the player's own speed
        LookLevel(shot, 3.0f * RIM_HEIGHT * s);
        // The ball, its start and the launch vector are all taken before the throw: the start is
        // where the held ball is, and Ball() hands out a different ball a second after a throw.
        BasketBall& ball = *shot.Ball();
        const glm::vec3 start = ball.transform().position();
        const glm::vec3 g = shot.engine.System<engine::PhysicsWorld>().gravity();
        const float speed = shot.player->initialVelocity * 0.6f * shot.SizeFactor();
        const glm::vec3 launch = LaunchDirection(*shot.camera) * speed;

        shot.Throw(0.6f);
        // Frames as long as the physics step give one physics step per frame, so step × dt is
        // exactly the time the ball has flown.
        const float dt = shot.engine.time().fixedDeltaTime;
        for (int step = 1; step <= 20; ++step) {
            shot.engine.Step(dt);
            const float t = float(step) * dt;
            const glm::vec3 expected = start + launch * t + 0.5f * g * t * t;
            EXPECT_LT(glm::distance(ball.transform().position(), expected), 1e-4f * s) << "step " << step;
        }
        // Twenty steps of gravity have changed only the vertical velocity, so the launch speed can
        // still be read here.
        EXPECT_NEAR(LaunchSpeed(shot, ball), speed, 1e-3f * speed);
        EXPECT_NEAR(ball.GetComponent<engine::Rigidbody>()->mass, s * shot.player->messOfBall, 1e-6f);
    }
}

TEST(Throw, AnUpwardSwipeThrowsWithTheSquareRootOfItsSpeedOverEight) {
    struct Case {
        const char* what;
        glm::vec2 strokeCm; // from the first to the last point
        double seconds;     // from the touch to the last point
        float factor;       // 0: no throw
    };
    // The two slanted strokes fence in the edge of the upward sector, which lies between 20° and
    // 30°. For the one that counts, the whole length matters and not just its upward part: 2.128
    // cm in 0.125 s is 17.0 cm/s, a factor of 0.516.
    const Case cases[] = {
        {"16 cm/s: half strength", {0, 2}, 0.125, 0.5f},
        {"64 cm/s: full strength", {0, 2}, 0.03125, 1.0f},
        {"faster still stays full", {0, 4}, 0.03125, 1.0f},
        {"4 cm/s", {0, 2}, 0.5, 0.25f},
        {"20° off up still counts",
         {0.7279f, 2.0f},
         0.125,
         std::sqrt(std::hypot(0.7279f, 2.0f) / 0.125f) / 8},
        {"30° off up is up-right", {1.1547f, 2.0f}, 0.125, 0},
        {"down", {0, -2}, 0.03125, 0},
        {"left", {-2, 0}, 0.03125, 0},
        {"right", {2, 0}, 0.03125, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShotFixture shot;
        shot.hoop->hoopThrowHelpFactor = 0.0f;
        LookLevel(shot, 6.0f);
        BasketBall& ball = *shot.Ball();
        auto& input = shot.engine.System<engine::Input>();
        const float pixelsPerCm =
            engine::PIXELS_PER_CENTIMETRE_WITHOUT_DENSITY; // the screen reports no density
        const glm::vec2 first{540, 600};
        // Touches carry the time of the frame they arrive in: the age of the stroke is the length of the
        // frames after the touch's, the last one included (frames of at most 0.1 s).
        const float lastFrame = shot.engine.fixedFrameTime;
        input.QueueTouch(0, engine::TouchPhase::Began, first);
        shot.engine.Step(lastFrame);
        // Fills the time between the touch's frame and the last one. With frames of 0.02 s, a
        // stroke of 0.5 s leaves 0.48 s, stepped as four times 0.1 and once 0.08. The small bound
        // keeps a rounding remainder from adding another frame.
        for (double left = c.seconds - lastFrame; left > 1e-9; left -= 0.1)
            shot.engine.Step(float(std::min(left, 0.1)));
        // The finger is never lifted: the move alone has to set off the throw. Screen y grows
        // upwards, so a positive stroke is an upward one.
        input.QueueTouch(0, engine::TouchPhase::Moved, first + c.strokeCm * pixelsPerCm);
        shot.engine.Step(lastFrame);
        shot.engine.Step(lastFrame); // at least one physics step after the launch

        // Without a throw there is no launch speed to read, so these cases end with the ball still
        // unthrown.
        if (c.factor == 0) {
            EXPECT_FALSE(ball.isThrown);
            continue;
        }
        ASSERT_TRUE(ball.isThrown);
        EXPECT_NEAR(LaunchSpeed(shot, ball), shot.player->initialVelocity * c.factor, 1e-2f);
    }
}

// Measures the wind as a change of velocity between two moments of the same flight, so the launch
// speed itself drops out of the result.
TEST(Throw, WindPushesTheBallByForceOverStabilityTimesTheSceneSizeSquared) {
    struct Case {
        float sceneSize;
        BallType ball;
        float windForce;
        glm::vec3 direction;
    };
    const Case cases[] = {
        {SceneSizes::Outdoor, BallType::Classic, 0.2f, {0.8f, 0, -0.6f}},
        {SceneSizes::Outdoor, BallType::Mighty, 0.2f, {0.8f, 0, -0.6f}}, // steadier
        {SceneSizes::Floor, BallType::Toxic, 0.25f, {-0.7f, 0, 0.9f}},
        {SceneSizes::Table, BallType::Classic, 0.25f, {1, 0, 1}},
        {SceneSizes::Outdoor, BallType::Classic, 0.2f, {0, 0, 0}}, // the lull
        {SceneSizes::Outdoor, BallType::Classic, 0.0f, {1, 0, 1}}, // a hoop without wind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.sceneSize << " ball " << int(c.ball) << " wind " << c.windForce);
        ShotFixture shot(ShotOptions{.sceneSize = c.sceneSize, .ball = c.ball});
        shot.hoop->hoopThrowHelpFactor = 0.0f;
        LookLevel(shot, 3.0f * RIM_HEIGHT * c.sceneSize);
        // The wind is set by hand on the hoop and on its behaviour, after the camera is in place
        // and before the throw, so that strength and direction stay fixed for the whole
        // measurement.
        shot.hoop->windForce = c.windForce;
        auto* holder = shot.hoopObject->GetComponent<HoopBehaviour>();
        holder->windDirection = c.direction;
        BasketBall& ball = *shot.Ball();
        shot.Throw(0.5f);
        // One frame passes before the first reading, so that the launch is already in the
        // velocity. Otherwise the difference would contain the throw as well as the wind.
        shot.engine.Step(shot.engine.fixedFrameTime);
        const glm::vec3 before = ball.GetComponent<engine::Rigidbody>()->velocity();
        const int frames = 10;
        shot.Simulate(frames * shot.engine.fixedFrameTime);
        const glm::vec3 after = ball.GetComponent<engine::Rigidbody>()->velocity();

        // One push per frame, one physics step per frame: Δv = force × dt ÷ mass.
        const float s = c.sceneSize;
        // The force carries the size squared and the mass carries it once, so the change of speed
        // grows in step with the size. For size 1, stability 1 and wind 0.2, the x component 0.8
        // gives a force of 2 × 0.2 × 0.8 = 0.32.
        const glm::vec3 force = 2.0f * (c.windForce / ball.stability) * s * s * c.direction;
        const glm::vec3 expected =
            force * (frames * shot.engine.fixedFrameTime) / (s * shot.player->messOfBall);
        // Only the horizontal components are compared, because gravity changes y all the while.
        EXPECT_NEAR(after.x - before.x, expected.x, 1e-4f);
        EXPECT_NEAR(after.z - before.z, expected.z, 1e-4f);
    }
}

// Each case breaks one condition for throwing and leaves the rest as the fixture set them, so a
// ball that stays put can be put down to that condition.
TEST(Throw, AThrowDoesNothingWhilePausedInFlightOrFromTooClose) {
    enum class Why { Paused, InFlight, TooClose, HandEmpty };
    for (Why why : {Why::Paused, Why::InFlight, Why::TooClose, Why::HandEmpty}) {
        SCOPED_TRACE(int(why));
        ShotFixture shot;
        // The player and its hoop helper each keep their own pointer to the panel, and both must
        // be set. It starts hidden, so finding it shown later means that the code under test
        // showed it.
        auto& panel = shot.engine.CreateObject("TooCloseToHoopPanel");
        panel.SetActive(false);
        shot.player->tooCloseToHoopPanel = &panel;
        shot.player->playerHoopHelper->tooCloseToHoopPanel = &panel;
        BasketBall* ball = shot.Ball();
        switch (why) {
        case Why::Paused:
            shot.player->isPaused = true;
            break;
        case Why::InFlight:
            shot.Throw(0.5f);
            // After half a second Ball() is still the ball in the air, so the second throw below
            // meets a thrown ball and not a fresh one.
            shot.Simulate(0.5); // the next ball comes a second after the throw
            ASSERT_EQ(shot.Ball(), ball);
            break;
        case Why::TooClose: {
            // 1.8 units from the rim at Outdoor size: the hold offset is measured and taken off.
            float spot = 2.5f;
            for (int i = 0; i < 4; ++i) { // the ball's lead on the camera changes with the camera's pitch
                shot.AimAtRim(spot, shot.DefaultCameraHeight());
                shot.Simulate(0.02);
                // Moves the camera by the remaining error and measures again. If a spot of 2.5
                // measures 2.1, the next try is 2.2. One correction is not enough, since the new
                // spot changes the pitch and with it the ball's lead.
                spot += 1.8f - shot.player->distanceFromRim;
            }
            ASSERT_NEAR(shot.player->distanceFromRim, 1.8f, 1e-3f);
            // Standing too close shows the panel by itself, before any throw is tried.
            EXPECT_TRUE(panel.activeSelf());
            break;
        }
        case Why::HandEmpty:
            shot.player->holdingBall = false;
            break;
        }
        // True only for the ball in flight, whose flag must stay set. Its position is left out
        // below because it goes on flying, while a ball that was not thrown must not move at all,
        // hence the exact comparison.
        const bool wasThrown = ball->isThrown;
        const glm::vec3 before = ball->transform().position();
        shot.Throw(1.0f);
        shot.Simulate(0.1);
        EXPECT_EQ(ball->isThrown, wasThrown);
        if (!wasThrown) {
            EXPECT_EQ(ball->transform().position(), before);
        }
        EXPECT_EQ(panel.activeSelf(), why == Why::TooClose);
    }
}

// Throws at 80% of the speed the shot needs. If that is 10, the ball leaves at 10 when the help
// applies and at 8 when it does not.
TEST(Throw, TheAssistanceNeverCorrectsAComboBallNorOnAHoopWithoutHelp) {
    struct Case {
        float help;
        bool combo;
        bool corrected;
    };
    for (const Case c : {Case{0.4f, false, true}, Case{0.4f, true, false}, Case{0.0f, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "help " << c.help << " combo " << c.combo);
        ShotFixture shot;
        shot.hoop->hoopThrowHelpFactor = c.help;
        shot.AimAtRim(6.0f, shot.DefaultCameraHeight());
        shot.WaitForBall();
        BasketBall& ball = *shot.Ball();
        ball.isComboActive = c.combo;
        // Read with the ball in the hand and the camera at rest, since the speed needed belongs to
        // this very spot. The combo flag is set before the throw, which is when the correction is
        // decided.
        const float necessary = shot.NecessarySpeed();
        shot.ThrowAtSpeed(0.8f * necessary);
        shot.engine.Step(shot.engine.fixedFrameTime);
        EXPECT_NEAR(LaunchSpeed(shot, ball), c.corrected ? necessary : 0.8f * necessary, 1e-2f);
    }
}

// Brackets each deadline from both sides. The checks fall at 0.96 s and 1.02 s for the next ball,
// then at 4.92 s and 5.02 s for the removal, or 3.42 s and 3.52 s in multiplayer.
TEST(Throw, TheNextBallComesASecondLaterAndTheThrownOneGoesAfterFiveOrInMultiplayerThreeAndAHalf) {
    struct Case {
        GameMode mode;
        double lifetime; // seconds from the throw to the ball's removal
    };
    for (const Case c : {Case{GameMode::FreeStyle, 5.0}, Case{GameMode::Server, 3.5}}) {
        SCOPED_TRACE(int(c.mode));
        ShotFixture shot(ShotOptions{.mode = c.mode, .gameState = GameState::PlayingMulti});
        // A Ref turns false once its object is destroyed, which is what the last check reads. A
        // plain pointer would be left dangling there.
        const engine::Ref<BasketBall> thrown(shot.Ball());
        shot.Throw(0.3f);
        shot.Simulate(0.96);
        EXPECT_EQ(shot.Ball(), thrown.get());
        EXPECT_FALSE(shot.player->holdingBall);
        shot.Simulate(0.06);
        EXPECT_NE(shot.Ball(), thrown.get());
        EXPECT_TRUE(shot.player->holdingBall);
        shot.Simulate(c.lifetime - 1.1);
        EXPECT_TRUE(thrown);
        shot.Simulate(0.1);
        EXPECT_FALSE(thrown);
    }
}

// Throws 0.04 s into the wait for the combo, so the activation falls due while the ball is in the
// air. The local reference keeps the check on that ball, whichever one the player holds by then.
TEST(Throw, AComboActivationDueAfterTheThrowStillReachesTheThrownBall) {
    ShotFixture shot;
    shot.player->serialBasketCount = 3;
    shot.player->InstantiateBall(); // its combo is tried COMBO_ACTIVATION_TIME from now
    shot.Simulate(0.04);
    BasketBall& ball = *shot.Ball();
    shot.Throw(0.5f);
    ASSERT_TRUE(ball.isThrown);
    EXPECT_FALSE(ball.isComboActive);
    shot.Simulate(shot.player->COMBO_ACTIVATION_TIME);
    EXPECT_TRUE(ball.isComboActive);
}

TEST(Throw, InMultiplayerNoBallIsHeldBeforeTheGameIsPlaying) {
    for (GameMode mode : {GameMode::Server, GameMode::Client}) {
        SCOPED_TRACE(int(mode));
        ShotFixture shot(ShotOptions{.mode = mode});
        EXPECT_FALSE(shot.player->isPlayerSetupComplete);
        EXPECT_EQ(shot.Ball(), nullptr);
        // The state is a static that the running player reads, so changing it here is enough to
        // let the setup go on without building the scene anew.
        GameStateTracker::gameState = GameState::PlayingMulti;
        shot.player->isBallSelectionComplete = false; // not needed in multiplayer
        EXPECT_TRUE(shot.WaitForBall());
    }
}

TEST(Throw, ThePlayersMarkerFollowsTheCameraWithItsSmokeJustInFront) {
    ShotFixture shot;
    ASSERT_TRUE(shot.player->self);
    shot.AimAtRim(5.0f, 1.7f, 30.0f);
    // Marker and smoke are placed while frames run, so one has to pass after the camera has moved.
    shot.Simulate(0.02);
    const engine::Transform& camera = shot.camera->transform();
    EXPECT_LT(glm::distance(shot.player->self->transform().position(), camera.position()), 1e-5f);
    const glm::vec3 smoke = shot.player->self->smoke->transform().position();
    EXPECT_LT(glm::distance(smoke, camera.position() + 0.25f * camera.forward()), 1e-5f);
}

TEST(Throw, LettingGoOfTheThrowSliderThrowsWithItsValueAndResetsIt) {
    ShotFixture shot;
    shot.hoop->hoopThrowHelpFactor = 0.0f;
    LookLevel(shot, 6.0f);
    auto& object = shot.engine.CreateObject("ThrowSlider");
    auto& slider = object.AddComponent<engine::Slider>();
    object.AddComponent<ThrowSliderController>().slider = &slider;
    // Gives the new controller a frame to start before the slider is let go. The ball is taken
    // before the release too, while it is still the one in the hand.
    shot.Simulate(0.02);
    BasketBall& ball = *shot.Ball();
    slider.SetValue(0.7f);
    ASSERT_TRUE(slider.Release());
    shot.engine.Step(shot.engine.fixedFrameTime);
    ASSERT_TRUE(ball.isThrown);
    EXPECT_NEAR(LaunchSpeed(shot, ball), 0.7f * shot.player->initialVelocity, 1e-3f);
    EXPECT_EQ(slider.value(), slider.minValue);
}

// The root of the other platform does not stand in for the missing one: without its own camera the
// player logs an error and has no ball.
TEST(Throw, WithoutTheRunningPlatformsARRootTheThrowerSaysSoAndHandsOutNothing) {
    struct Case {
        engine::RuntimePlatform platform;
        bool arCore, arKit;
        const char* error; // null: a camera is found
    };
    const Case cases[] = {
        {engine::RuntimePlatform::Android, true, false, nullptr},
        {engine::RuntimePlatform::Android, false, true, "ERROR: CAN'T FIND ARCORE CAMERA IN PLAYER"},
        {engine::RuntimePlatform::IPhonePlayer, false, true, nullptr},
        {engine::RuntimePlatform::IPhonePlayer, true, false, "ERROR: CAN'T FIND ARKIT CAMERA IN PLAYER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.platform) << " " << c.arCore << c.arKit);
        engine::LogCapture log;
        // Set before the engine and the player exist, so that the player starts on this platform.
        // It is a static, so the end of the loop body puts Android back for the tests that follow.
        engine::Application::platform = c.platform;
        engine::Engine e;
        if (c.arCore) e.Instantiate(ARCoreRootTemplate());
        if (c.arKit) e.Instantiate(ARKitRootTemplate());
        auto& player = e.CreateObject("Player").AddComponent<Player>();
        player.ballPrefab = BallTemplate(BallType::Classic);
        // With a prefab set and the ball choice made, the camera is the one thing that can be
        // missing, so an absent ball points to it.
        player.isBallSelectionComplete = true;
        e.Run(0.1);
        EXPECT_EQ(bool(player.m_Camera), c.error == nullptr);
        EXPECT_EQ(bool(player.currentBall), c.error == nullptr);
        // For a null error both sides are false, and the && keeps Contains from being called with
        // a null pointer.
        EXPECT_EQ(c.error && log.Contains(c.error), c.error != nullptr);
        engine::Application::platform = engine::RuntimePlatform::Android;
    }
}
