// The ball and hoop models: every part the code finds by name, real sizes, and play values within the
// ranges the code relies on.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Visuals.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameStateTracker.h"
#include "game/core/SceneSizes.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/HoopBehaviour.h"
#include "game/hoop/HoopFlag.h"
#include "game/hoop/HoopOrigin.h"
#include "game/hoop/HoopScoreEffectsController.h"
#include "game/hoop/HoopSubFloor.h"
#include "game/hoop/MovingPartsHandler.h"
#include "game/hoop/Pumkin.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/HoopTemplates.h"
#include "game/shot/BasketBall.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

using namespace game;

// Each ball is checked against its ranges and added to two sets. Sets drop duplicates, so six
// entries at the end prove that no two kinds share a profile or a play event.
TEST(Templates, EveryKindOfBallHasItsOwnStatsWithinTheirRanges) {
    engine::Engine e;
    // Two kinds may agree on some of these six values, but not on all of them at once.
    std::set<std::tuple<float, float, float, float, float, int>> profiles;
    std::set<int> events;
    const std::vector<engine::Template> balls = AllBallTemplates();
    ASSERT_EQ(balls.size(), 6u);
    // The index serves both as enum value and as position in the list, so AllBallTemplates has to
    // keep the enum's order.
    for (int kind = 0; kind < 6; ++kind) {
        const engine::Template tpl = BallTemplate(BallType(kind));
        ASSERT_TRUE(tpl) << kind;
        EXPECT_EQ(balls[size_t(kind)].name, tpl.name);
        auto& ball = *e.Instantiate(tpl).GetComponent<BasketBall>();
        SCOPED_TRACE(ball.ballName);
        EXPECT_EQ(ball.ballType, BallType(kind));
        EXPECT_FALSE(ball.ballName.empty());
        EXPECT_GE(ball.score, 0.0f);
        EXPECT_LE(ball.score, BasketBall::BALL_MAX_SCORE_MULTIPLIER);
        for (float unit : {ball.accuracy, ball.bouncing, ball.combo}) {
            EXPECT_GE(unit, 0.0f);
            EXPECT_LE(unit, 1.0f);
        }
        // Zero is ruled out here, while score, accuracy, bouncing and combo may all be zero.
        EXPECT_GT(ball.stability, 0.0f);
        EXPECT_GE(ball.comboTreshold, 1);
        profiles.insert(
            {ball.score, ball.accuracy, ball.stability, ball.bouncing, ball.combo, ball.comboTreshold});
        events.insert(int(ball.ballPlayCustomEvent));
        for (const engine::ClipRef& clip : {ball.startUpSound, ball.inTheAirSound, ball.floorTouchSound,
                                            ball.backboardTouchSound, ball.mastTouchSound})
            EXPECT_TRUE(clip && !clip->name.empty());
        EXPECT_FALSE(ball.rimTouchSound.empty());
        EXPECT_FALSE(ball.ballCatchSounds.empty());
        EXPECT_TRUE(ball.normalComboParticle);
        EXPECT_TRUE(ball.audioSource);
        // The collider stores a radius and the constant is a diameter, hence the doubling.
        EXPECT_NEAR(ball.GetComponent<engine::SphereCollider>()->radius * 2, BALL_DIAMETER, 1e-6f);
        EXPECT_NE(ball.GetComponent<engine::ShapeRenderer>(), nullptr);
    }
    EXPECT_EQ(profiles.size(), 6u);
    EXPECT_EQ(events.size(), 6u);
}

// Measures the trail's rate once at scene size 1 and then checks that the rate grows as the scene
// shrinks. At size 0.5, for example, the rate would have to be twice the full-size one.
TEST(Templates, TheComboTrailIsAsDenseOnEveryHoopSize) {
    // The reference comes from an engine of its own, which is gone when the lambda returns, so the
    // measured scenes below share no objects with it.
    const float fullSize = [] {
        engine::Engine e;
        GameStateTracker::sceneSize = 1.0f;
        auto& ball = *e.Instantiate(BallTemplate(BallType::Classic)).GetComponent<BasketBall>();
        e.Step(e.fixedFrameTime);
        return ball.normalComboParticle->rateOverDistance;
    }();
    // Without this check a trail that emits nothing would pass, as 0 times any size equals 0.
    ASSERT_GT(fullSize, 0.0f);
    for (float size : {SceneSizes::Table, SceneSizes::Floor, SceneSizes::Outdoor}) {
        SCOPED_TRACE(size);
        engine::Engine e;
        // Scene size is a static setting and has to be in place before the ball is created and
        // stepped. The rate is read after one frame, so the scaling must be done by then.
        GameStateTracker::sceneSize = size;
        auto& ball = *e.Instantiate(BallTemplate(BallType::Classic)).GetComponent<BasketBall>();
        e.Step(e.fixedFrameTime);
        // Particles per metre of the hoop's own scale: a table hoop's short flights leave as dense a trail.
        EXPECT_FLOAT_EQ(ball.normalComboParticle->rateOverDistance * size, fullSize);
    }
    // The static would otherwise keep the last size of the loop and leak into whichever test runs
    // next.
    GameStateTracker::Reset();
}

// Instantiates all 15 levels in one engine and checks each hoop for parts, measurements and play
// values. The wind counters gather evidence across levels and are judged after the loop.
TEST(Templates, EveryLevelHasAFullHoopInRealUnits) {
    engine::Engine e;
    int windless = 0, windy = 0;
    for (int level = 0; level < 15; ++level) {
        const engine::Template tpl = HoopTemplate(LevelNames(level));
        ASSERT_TRUE(tpl) << level;
        SCOPED_TRACE(tpl.name);
        engine::GameObject& root = e.Instantiate(tpl);
        auto& hoop = *root.GetComponent<Hoop>();
        EXPECT_NE(root.GetComponent<HoopBehaviour>(), nullptr);
        EXPECT_NE(root.GetComponent<HoopScoreEffectsController>(), nullptr);
        EXPECT_NE(root.GetComponentInChildren<HoopOrigin>(), nullptr);
        // Ties the event to the level's index, so the events have to stay in level order and no
        // two levels can share one.
        EXPECT_EQ(int(hoop.levelCompleteCustomEvent), level);

        // The named parts, as the code finds them.
        for (std::string_view part : {Hoop::FLOOR, Hoop::BACKBOARD, Hoop::RIM, Hoop::MAST})
            EXPECT_NE(root.FindChild(part), nullptr) << part;
        // The stored reference and the search by name must lead to the same object, or code using
        // one would act on a different part than code using the other. It stops the test on
        // failure because the rim is dereferenced below.
        ASSERT_EQ(hoop.rim.get(), root.FindChild(Hoop::RIM));
        ASSERT_EQ(hoop.backBoard.get(), root.FindChild(Hoop::BACKBOARD));
        // Searched from the rim, not the root, so the two volumes must stay somewhere beneath the
        // rim.
        engine::GameObject* pass1 = hoop.rim->FindChild(Hoop::PASS1);
        engine::GameObject* pass2 = hoop.rim->FindChild(Hoop::PASS2);
        ASSERT_TRUE(pass1 && pass2);
        EXPECT_TRUE(pass1->GetComponent<engine::Collider>()->isTrigger);
        EXPECT_TRUE(pass2->GetComponent<engine::Collider>()->isTrigger);
        // This height difference gives the scoring order its meaning: a falling ball enters pass1
        // first, a rising one pass2.
        EXPECT_GT(pass1->transform().position().y, pass2->transform().position().y);
        EXPECT_NE(hoop.rim->GetComponent<engine::HingeJoint>(), nullptr);
        EXPECT_NE(hoop.rim->GetComponentInChildren<engine::Cloth>(), nullptr); // the net
        EXPECT_NE(hoop.backBoard->GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_NE(root.GetComponentInChildren<HoopSubFloor>()->floor.get(), nullptr);
        EXPECT_TRUE(hoop.standart_Score_particle_Effect);

        // A regulation rim, 3.05 m up with a 0.45 m opening, and a 1.8 m × 1.05 m board.
        EXPECT_NEAR(pass1->transform().position().y, RIM_HEIGHT, 1e-4f);
        // The entry volume is narrower than the opening, so it does not reach the ring itself.
        EXPECT_LT(pass1->GetComponent<engine::CylinderCollider>()->radius, RIM_INNER_RADIUS);
        const glm::vec3 board = hoop.backBoard->GetComponent<engine::BoxCollider>()->size;
        EXPECT_NEAR(board.x, 1.8f, 1e-6f);
        EXPECT_NEAR(board.y, 1.05f, 1e-6f);

        // Play values.
        EXPECT_GT(hoop.hoopThrowHelpFactor, 0.0f);
        EXPECT_GT(hoop.hoopScoreUnit, 0.0f);
        EXPECT_GE(hoop.backboardBouncing, 0.0f);
        EXPECT_LE(hoop.backboardBouncing, 1.0f);
        EXPECT_GE(hoop.windForce, 0.0f);
        (hoop.windForce > 0 ? windy : windless) += 1;
        // Flag and wind go together both ways: a windy hoop without a flag fails, and so does a
        // flag on a windless one.
        EXPECT_EQ(bool(hoop.flag), hoop.windForce > 0);
        // Passes when there is no flag, or when the flag carries its component. Only a flag object
        // without HoopFlag fails.
        EXPECT_EQ(hoop.flag && hoop.flag->GetComponent<HoopFlag>(), bool(hoop.flag));

        // The theme is read from the template's name, so renaming a level changes which of the
        // next checks apply to it.
        const bool halloween = tpl.name.starts_with("Halloween");
        const auto pumpkins = root.GetComponentsInChildren<Pumkin>();
        EXPECT_EQ(!pumpkins.empty(), halloween);
        // An animated rim is expected on the Halloween hoops and forbidden on the others, just
        // like the pumpkins.
        EXPECT_EQ(hoop.rim->GetComponent<engine::Animator>() != nullptr, halloween);
        // Collisions do not push a kinematic body, so a ball cannot knock a moving part off its
        // path. A hoop without moving parts passes this loop untested.
        for (auto* part : root.GetComponentsInChildren<MovingPartsHandler>())
            EXPECT_TRUE(part->GetComponent<engine::Rigidbody>()->isKinematic);
        EXPECT_FALSE(root.GetComponentsInChildren<engine::ShapeRenderer>().empty());
    }
    // Both counts must be above zero, or the flag check in the loop would have covered only one
    // side of its rule.
    EXPECT_GT(windless, 0);
    EXPECT_GT(windy, 0);
}
