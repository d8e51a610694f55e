// The ball's rules without a flight: the order of the rim volumes, the points multiplier, the combo
// streak and its multiplier, on the real hoop and ball templates.
#include "game/hoop/HoopBehaviour.h"
#include "tests/support/ShotFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;
using shot_testing::ShotFixture;
using shot_testing::ShotOptions;

namespace {

engine::Collider& Volume(engine::GameObject& pass) {
    return *pass.GetComponent<engine::Collider>();
}

} // namespace

TEST(BasketBall, OnlyTheUpperVolumeBeforeTheLowerOneScoresAndOnlyOnce) {
    struct Case {
        std::vector<std::string> entries;
        int baskets;
    };
    const Case cases[] = {
        {{"pass1", "pass2"}, 1},
        {{"pass1", "pass1", "pass2"}, 1}, // touched the rim on the way in
        {{"pass2", "pass1", "pass2"}, 0}, // came up from below and fell back
        {{"pass2", "pass1", "pass1", "pass2"}, 0},
        {{"pass1", "pass2", "pass1", "pass2"}, 1}, // a second pass of the same ball
        {{"pass1"}, 0},                            // touched the entry and bounced out
        {{"pass2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.entries));
        ShotFixture shot;
        BasketBall& ball = *shot.Ball();
        for (const std::string& name : c.entries)
            ball.OnTriggerEnter(Volume(name == "pass1" ? shot.Pass1() : shot.Pass2()));
        EXPECT_EQ(shot.player->serialBasketCount, c.baskets);
        EXPECT_EQ(ball.didMakeScore, c.baskets > 0);
        EXPECT_EQ(shot.hoop->standart_Score_particle_Effect->playCount(), c.baskets);
    }
}

TEST(BasketBall, ABasketIsWorthTheDistanceTimesTheStatsOverTheSceneSize) {
    // At Floor size, 2.5 units out, a ball of score 2 on a hoop of unit 1: multiplier 12, 30 points; the
    // same basket with a combo ball of multiplier 1.5 (combo 0.4): 45 points. A points bonus (3.5).
    struct Case {
        bool combo;
        float extra;
        int points;
    };
    for (const Case c : {Case{false, 1.0f, 30}, Case{true, 1.0f, 45}, Case{false, 3.5f, 105}}) {
        SCOPED_TRACE(::testing::Message() << "combo " << c.combo << " extra " << c.extra);
        ShotFixture shot(ShotOptions{.sceneSize = SceneSizes::Floor});
        BasketBall& ball = *shot.Ball();
        ASSERT_EQ(ball.score, 2.0f);
        ASSERT_EQ(shot.hoop->hoopScoreUnit, 1.0f);
        ball.combo = 0.4f;
        ball.isComboActive = c.combo;
        shot.player->distanceFromRim = 2.5f;
        ball.MakeScore(c.extra);
        EXPECT_EQ(shot.round->GetScore(), c.points);
    }
}

TEST(BasketBall, ABallHeldAcrossAHoopChangeTakesTheNewHoop) {
    // The next level's hoop replaces the old one while the thrower holds a ball: that ball scores with
    // the new hoop's unit, feels its wind and is the one its net reacts to.
    ShotFixture shot;
    BasketBall& ball = *shot.Ball();
    const glm::vec3 at = shot.hoopObject->transform().position();
    shot.engine.DestroyNow(shot.hoopObject);
    engine::GameObject& next = shot.engine.Instantiate(HoopTemplate(LevelNames::LEVEL_CLASSIC_TORVEL), at);
    next.transform().localScale = glm::vec3(shot.sceneSize);
    shot.engine.Step(shot.engine.fixedFrameTime);
    auto* hoop = next.GetComponent<Hoop>();
    ASSERT_EQ(hoop->hoopScoreUnit, 1.2f);
    EXPECT_EQ(ball.hoop.get(), hoop);
    EXPECT_EQ(ball.hoopBehaviour.get(), next.GetComponentInChildren<HoopBehaviour>());
    const auto* sphere = ball.GetComponent<engine::SphereCollider>();
    for (engine::Cloth* net : next.GetComponentsInChildren<engine::Cloth>()) {
        ASSERT_EQ(net->sphereColliders.size(), 1u);
        EXPECT_EQ(net->sphereColliders[0].first.get(), sphere);
    }
}

TEST(BasketBall, ABasketWhileThePlayerIsPausedPlaysItsEffectButScoresNothing) {
    ShotFixture shot;
    shot.player->isPaused = true;
    BasketBall& ball = *shot.Ball();
    ball.OnTriggerEnter(Volume(shot.Pass1()));
    ball.OnTriggerEnter(Volume(shot.Pass2()));
    EXPECT_EQ(shot.hoop->standart_Score_particle_Effect->playCount(), 1);
    EXPECT_EQ(shot.round->GetScore(), 0);
    EXPECT_EQ(shot.player->serialBasketCount, 0);
    EXPECT_FALSE(ball.didTouchFloor); // its landing still ends the streak
}

TEST(BasketBall, TheComboMultiplierFollowsTheComboStat) {
    const std::pair<float, float> table[] = {
        {1.0f, 2.0f}, {0.9f, 2.0f}, {0.85f, 1.9f}, {0.7f, 1.8f},  {0.65f, 1.7f}, {0.5f, 1.6f}, {0.4f, 1.5f},
        {0.3f, 1.4f}, {0.2f, 1.3f}, {0.05f, 1.2f}, {0.04f, 1.2f}, {0.03f, 1.0f}, {0.0f, 1.0f}};
    ShotFixture shot;
    BasketBall& ball = *shot.Ball();
    for (auto [combo, multiplier] : table) {
        SCOPED_TRACE(combo);
        ball.combo = combo;
        ball.isComboActive = true;
        EXPECT_FLOAT_EQ(ball.GetComboScoreMultiplier(), multiplier);
        ball.isComboActive = false;
        EXPECT_FLOAT_EQ(ball.GetComboScoreMultiplier(), 1.0f);
    }
}

TEST(BasketBall, TheComboStartsAtTheThresholdWithItsStartUpSoundOnlyOnce) {
    // comboTreshold 3: the streak after each basket, and what the next ball handed out becomes.
    struct Step {
        int streak;
        bool combo;
        bool startUpSound;
    };
    const Step steps[] = {{0, false, false}, {1, false, false}, {2, false, false},
                          {3, true, true},   {4, true, false},  {7, true, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.streak);
        ShotFixture shot;
        BasketBall& ball = *shot.Ball();
        ball.comboTreshold = 3;
        const int64_t sounds = ball.audioSource->oneShotCount();
        ball.TryComboActivation(step.streak);
        EXPECT_EQ(ball.isComboActive, step.combo);
        EXPECT_EQ(ball.normalComboParticle->playCount(), step.combo ? 1 : 0);
        const bool startUp = ball.audioSource->oneShotCount() > sounds &&
                             ball.audioSource->oneShots().back().clip == ball.startUpSound;
        EXPECT_EQ(startUp, step.startUpSound);
    }
}

TEST(BasketBall, TheThrowerTriesTheComboOfEveryBallItHandsOutWithTheStreak) {
    ShotFixture shot;
    shot.player->serialBasketCount = shot.Ball()->comboTreshold;
    shot.player->InstantiateBall();
    BasketBall& next = *shot.Ball();
    EXPECT_FALSE(next.isComboActive);
    shot.Simulate(shot.player->COMBO_ACTIVATION_TIME + 0.05);
    EXPECT_TRUE(next.isComboActive);
}
