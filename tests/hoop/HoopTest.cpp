// What a hoop does by itself: its start-up, the flag in the wind, the sub-floor gap, air mode, loose
// decorations and pumpkins, and the grow animation of a new level's hoop; on the real hoop models.
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/hoop/HoopAirModeAdapter.h"
#include "game/hoop/HoopBehaviour.h"
#include "game/hoop/HoopFlag.h"
#include "game/hoop/HoopOrigin.h"
#include "game/hoop/Pumkin.h"
#include "game/shot/WindGenerator.h"
#include "tests/support/ShotFixture.h"

#include <gtest/gtest.h>

using namespace game;
using shot_testing::ShotFixture;
using shot_testing::ShotOptions;

namespace {

constexpr float TEMPLATE_RIM_SPRING = 600.0f; // the models' stiffness at scale 1

} // namespace

// Covers a hoop's start-up in single-player and network modes, then replaces the hoop to show that
// start-up does not add a second wind.
TEST(Hoop, StartUpScalesTheRimSpringSetsTheBoardsBounceAndMakesOneWind) {
    struct Case {
        float sceneSize;
        GameMode mode;
        int windGenerators;
    };
    // Wind is expected from the hoop only in the two modes played alone. A Server or Client game
    // must end up with no generator from this path.
    const Case cases[] = {{SceneSizes::Table, GameMode::Adventure, 1},
                          {SceneSizes::Floor, GameMode::FreeStyle, 1},
                          {SceneSizes::Outdoor, GameMode::Server, 0},
                          {SceneSizes::Outdoor, GameMode::Client, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sceneSize << " mode " << int(c.mode));
        ShotFixture shot(ShotOptions{.sceneSize = c.sceneSize, .mode = c.mode});
        // Stiffness grows in proportion to the scene, so a hoop twice the size needs a spring of
        // 1200 instead of 600.
        EXPECT_FLOAT_EQ(shot.hoop->rim->GetComponent<engine::HingeJoint>()->spring.spring,
                        TEMPLATE_RIM_SPRING * c.sceneSize);
        EXPECT_FLOAT_EQ(shot.hoop->backBoard->GetComponent<engine::Collider>()->bounciness,
                        shot.hoop->backboardBouncing);
        EXPECT_EQ(shot.engine.FindObjectsOfType<WindGenerator>().size(), size_t(c.windGenerators));
        EXPECT_EQ(shot.engine.Find("WindGenerator") != nullptr, c.windGenerators == 1);

        // The next level's hoop keeps the one wind that is blowing.
        shot.engine.Destroy(shot.hoopObject);
        // The old hoop is destroyed first, and the short simulation lets the new one run its
        // start-up. The count must then be the same as before: still one when playing alone, still
        // none on a network.
        shot.engine.Instantiate(HoopTemplate(LevelNames::LEVEL_CLASSIC_SENIOR));
        shot.Simulate(0.1);
        EXPECT_EQ(shot.engine.FindObjectsOfType<WindGenerator>().size(), size_t(c.windGenerators));
    }
}

TEST(Hoop, TheFlagBlowsWithTheHoopsWindAndHangsStillWithoutIt) {
    // Zero force is the still case: the product below becomes the zero vector whatever the
    // multiplier is, so one formula checks both runs.
    for (float windForce : {0.0f, 0.2f}) {
        SCOPED_TRACE(windForce);
        ShotFixture shot(
            ShotOptions{.sceneSize = SceneSizes::Floor, .level = LevelNames::LEVEL_BEACH_TORVEL});
        ASSERT_TRUE(shot.hoop->flag);
        // Force and direction are set by hand before the first simulated step, so the expected
        // acceleration can be worked out from known numbers.
        shot.hoop->windForce = windForce;
        const glm::vec3 wind{0.6f, 0, -0.9f};
        shot.hoopObject->GetComponent<HoopBehaviour>()->windDirection = wind;
        shot.Simulate(0.04);
        auto& flag = *shot.hoop->flag->GetComponent<HoopFlag>();
        auto& cloth = *shot.hoop->flag->GetComponent<engine::Cloth>();
        const glm::vec3 expected = wind * (windForce * SceneSizes::Floor * flag.windForceMultiplier) * 10.0f;
        EXPECT_NEAR(glm::distance(cloth.externalAcceleration, expected), 0.0f, 1e-5f);
        // The random part does not depend on the wind force and is the same in both runs.
        EXPECT_EQ(cloth.randomAcceleration, glm::vec3(1, 0, 0));
    }
}

TEST(Hoop, SomethingUnderTheFloorOpensAQuarterSecondGap) {
    ShotFixture shot;
    engine::GameObject& floor = *shot.hoopObject->FindChild(Hoop::FLOOR);
    // The ball starts at rest 0.3 below the hoop's origin and off to one side, so it is its place
    // under the floor that triggers the gap, not a hit on the hoop.
    shot.SpawnFlyingBall(shot.hoopObject->transform().position() + glm::vec3(1, -0.3f, 2), {0, 0, 0});
    shot.Simulate(0.04);
    EXPECT_FALSE(floor.activeSelf());
    // Together with the 0.04 s above this makes 0.30 s, just past the quarter second, so the floor
    // must be back although nothing else has happened.
    shot.Simulate(0.26);
    EXPECT_TRUE(floor.activeSelf());
}

TEST(Hoop, AirModeHidesTheStandAndHangsTheHoopByItsBackboard) {
    ShotFixture shot(ShotOptions{.level = LevelNames::LEVEL_WINTER_TORVEL});
    engine::GameObject& hoop = *shot.hoopObject;
    // The returned offset is the backboard's local height, which lies above the rim. A caller can
    // use it to place the hoop by its backboard rather than by its foot.
    const float offset = HoopAirModeAdapter::AdaptHoop(hoop);
    EXPECT_FLOAT_EQ(offset, hoop.FindChild(Hoop::BACKBOARD)->transform().localPosition.y);
    EXPECT_GT(offset, RIM_HEIGHT);
    for (engine::GameObject* child : hoop.children()) {
        const std::string& name = child->name();
        // The floor and anything with a particle system stay active along with the board and rim.
        // Each other direct child has to be switched off.
        const bool stays = name == Hoop::BACKBOARD || name == Hoop::RIM || name == Hoop::FLOOR ||
                           child->GetComponent<engine::ParticleSystem>();
        EXPECT_EQ(child->activeSelf(), stays) << name;
    }
    // The loop would also pass on a model that lacks these two parts, so they are looked up by
    // name to prove that they exist and are hidden.
    EXPECT_FALSE(hoop.FindChild(Hoop::MAST)->activeSelf());
    EXPECT_FALSE(hoop.FindChild("flagPole")->activeSelf());
    // Reactivating switches on each direct child, without regard to which ones the adapter had
    // hidden.
    HoopAirModeAdapter::ReactivateHoop(hoop);
    for (engine::GameObject* child : hoop.children())
        EXPECT_TRUE(child->activeSelf()) << child->name();
}

TEST(Hoop, AKnockedDownPumpkinSetsTheRimGoingInSinglePlayerOnly) {
    // The pumpkin comes loose in both modes. Only the rim animation and the sound depend on the
    // mode.
    for (GameMode mode : {GameMode::Adventure, GameMode::Server}) {
        SCOPED_TRACE(int(mode));
        engine::LogCapture log;
        ShotFixture shot(ShotOptions{.level = LevelNames::LEVEL_HALLOWEEN_JUNIOR, .mode = mode});
        auto* pumpkin = shot.hoopObject->GetComponentInChildren<Pumkin>();
        ASSERT_NE(pumpkin, nullptr);
        auto& body = *pumpkin->GetComponent<engine::Rigidbody>();
        // A kinematic body ignores forces, so the pumpkin hangs in place until a collision
        // releases it.
        ASSERT_TRUE(body.isKinematic);
        // The first ball only loosens it (the contact that frees it is already over); the second knocks it
        // off.
        for (int ball = 0; ball < 2; ++ball) {
            // Each ball starts 0.6 in front of the pumpkin and flies at it with speed 5, so it
            // arrives after roughly 0.12 s. The rest of the 1.5 s leaves time for the pumpkin to
            // fall. The position is read anew for each ball.
            shot.SpawnFlyingBall(pumpkin->transform().position() + glm::vec3(0, 0, 0.6f), {0, 0, -5});
            shot.Simulate(1.5);
        }

        EXPECT_FALSE(body.isKinematic);
        EXPECT_GE(log.Count("collision name: "), 1);
        auto& rim = *shot.hoop->rim->GetComponent<engine::Animator>();
        const bool singlePlayer = mode == GameMode::Adventure;
        EXPECT_EQ(rim.Count(std::string(Pumkin::RIM_ANIMATION)) > 0, singlePlayer);
        EXPECT_EQ(pumpkin->soundCreated, singlePlayer);
    }
}

TEST(Hoop, ANewLevelsHoopGrowsUpwardsOverASecondToExactlyTheSceneSize) {
    ShotFixture shot(ShotOptions{.sceneSize = SceneSizes::Floor});
    shot.hoop->startHoopWithAnimation();
    // Halfway through, the width is already at full size while the height is near half. The height
    // gets a tolerance because it depends on which step the simulation stopped at.
    shot.Simulate(0.5);
    const glm::vec3 halfway = shot.hoopObject->transform().localScale;
    EXPECT_FLOAT_EQ(halfway.x, SceneSizes::Floor);
    EXPECT_NEAR(halfway.y, 0.5f * SceneSizes::Floor, 0.05f);
    shot.Simulate(0.6);
    // Exact equality is intended: the animation must finish on the scene size itself, not on the
    // last interpolated value, or the hoop would stay slightly off scale.
    EXPECT_EQ(shot.hoopObject->transform().localScale, glm::vec3(SceneSizes::Floor));
    EXPECT_EQ(shot.hoopObject->GetComponentInChildren<HoopOrigin>()->NextLevelParticle->playCount(), 1);
}

TEST(Hoop, AfterGrowingTheRimHangsWhereAFreshlyPlacedHoopHoldsIt) {
    // The rim's pose in the hoop's own frame, once the hinge has settled.
    auto rimInHoop = [](const ShotFixture& shot) {
        // Taking out the root's position and rotation leaves the rim's pose relative to its hoop.
        // Scale is not divided out, so the two hoops can only be compared because both use the
        // Floor size.
        const engine::Transform& root = shot.hoopObject->transform();
        const engine::Transform& rim = shot.hoop->rim->transform();
        return std::pair{glm::inverse(root.rotation()) * (rim.position() - root.position()),
                         glm::inverse(root.rotation()) * rim.rotation()};
    };
    ShotFixture placed(ShotOptions{.sceneSize = SceneSizes::Floor});
    placed.Simulate(3.0);
    const auto [position, rotation] = rimInHoop(placed);

    ShotFixture grown(ShotOptions{.sceneSize = SceneSizes::Floor});
    grown.hoop->startHoopWithAnimation();
    grown.Simulate(3.0);
    const auto [grownPosition, grownRotation] = rimInHoop(grown);
    // Within the sway of its spring; a rim hung at the half-grown pose drops by over half a metre.
    EXPECT_NEAR(glm::distance(grownPosition, position), 0.0f, 0.02f);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.999 allows a difference of about 5 degrees.
    EXPECT_NEAR(std::abs(glm::dot(grownRotation, rotation)), 1.0f, 1e-3f);
}
