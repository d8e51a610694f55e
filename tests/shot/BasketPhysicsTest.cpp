// End to end on the real hoop model under Bullet: a swipe-strength throw from a spot in front of the
// hoop flies under the scaled gravity and scores only by dropping through the rim's two volumes.
#include "tests/support/ShotFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace game;
using shot_testing::ContactRecorder;
using shot_testing::HoldReach;
using shot_testing::MinimumDistance;
using shot_testing::ShotFixture;
using shot_testing::ShotOptions;
using shot_testing::TriggerRecorder;

namespace {

struct SpotCase {
    float sceneSize;
    float distance; // camera's horizontal distance from the rim's entry, world units
};

std::vector<SpotCase> Spots() {
    std::vector<SpotCase> spots;
    for (float s : {SceneSizes::Table, SceneSizes::Floor, SceneSizes::Outdoor}) {
        const float nearest = MinimumDistance(s) * 1.05f + HoldReach(Player{}, s);
        const float farthest = 4.0f * RIM_HEIGHT * s;
        for (float d : {nearest, (nearest + farthest) / 2, farthest})
            spots.push_back({s, d});
    }
    return spots;
}

} // namespace

TEST(BasketPhysics, AnAssistedThrowFromNearMiddleAndFarDropsThroughTheRimAndScoresTheFormula) {
    for (const SpotCase& spot : Spots()) {
        SCOPED_TRACE("scene size " + std::to_string(spot.sceneSize) + ", distance " +
                     std::to_string(spot.distance));
        ShotFixture shot(ShotOptions{.sceneSize = spot.sceneSize});
        shot.AimAtRim(spot.distance, shot.DefaultCameraHeight());
        shot.Simulate(0.1);
        BasketBall* ball = shot.Ball();
        ASSERT_NE(ball, nullptr);
        auto& entries = ball->gameObject().AddComponent<TriggerRecorder>();

        const float necessary = shot.NecessarySpeed();
        ASSERT_TRUE(std::isfinite(necessary));
        // 20 % off the needed speed, well inside the Classic hoop and ball's window.
        shot.ThrowAtSpeed(necessary * 0.8f);
        ASSERT_TRUE(ball->isThrown);
        const engine::Ref<BasketBall> flying(ball);
        ASSERT_TRUE(shot.engine.RunUntil([&] { return flying->didMakeScore || flying->didTouchFloor; }, 200));

        // A ball that touches the rim on its way in may leave and enter the upper volume again.
        std::vector<std::string> order = entries.entered;
        order.erase(std::unique(order.begin(), order.end()), order.end());
        EXPECT_EQ(order, (std::vector<std::string>{"pass1", "pass2"}));
        EXPECT_TRUE(ball->didMakeScore);
        // The round turns the multiplier into points with the thrower's distance at the basket.
        const float multiplier =
            ball->score * BasketBall::BALL_SCORE_UNIT / spot.sceneSize * shot.hoop->hoopScoreUnit;
        EXPECT_EQ(shot.round->GetScore(), int32_t(std::trunc(shot.player->distanceFromRim * multiplier)));
    }
}

TEST(BasketPhysics, ABallComingUpThroughTheRimFromBelowNeverScores) {
    for (float s : {SceneSizes::Table, SceneSizes::Floor, SceneSizes::Outdoor}) {
        SCOPED_TRACE(s);
        ShotFixture shot(ShotOptions{.sceneSize = s});
        const glm::vec3 rim = shot.Pass1().transform().position();
        // Straight up through the middle of the ring, over it, and back down through it.
        const float g = -shot.engine.System<engine::PhysicsWorld>().gravity().y;
        const float rise = 0.8f * s;
        BasketBall& ball = shot.SpawnFlyingBall(rim - glm::vec3(0, 0.6f * s, 0),
                                                {0, std::sqrt(2 * g * (0.6f * s + rise)), 0});
        auto& entries = ball.gameObject().AddComponent<TriggerRecorder>();
        shot.Simulate(3.0);
        EXPECT_EQ(entries.entered.front(), "pass2");
        EXPECT_GE(entries.entered.size(), 4u); // up through both, down through both
        EXPECT_FALSE(ball.didMakeScore);
        EXPECT_EQ(shot.round->GetScore(), 0);
    }
}

TEST(BasketPhysics, ALandingAfterABasketKeepsTheStreakAMissClearsItAndTheFreeStyleRun) {
    enum class Shot { Basket, Short, Backboard };
    for (Shot kind : {Shot::Basket, Shot::Short, Shot::Backboard}) {
        SCOPED_TRACE(int(kind));
        ShotFixture shot;
        shot.AimAtRim(5.0f, shot.DefaultCameraHeight());
        shot.WaitForBall();
        shot.player->serialBasketCount = 2;
        shot.round->score = 50;
        BasketBall* ball = nullptr;
        if (kind == Shot::Backboard) {
            // High on the board, away from the rim: it bounces off and drops to the floor beside the hoop.
            const glm::vec3 board = shot.hoop->backBoard->transform().position();
            ball = &shot.SpawnFlyingBall(board + glm::vec3(0.6f, 0.3f, 1.0f), {0, 0, -4});
        } else {
            ball = shot.Ball();
            shot.ThrowAtSpeed(kind == Shot::Basket ? shot.NecessarySpeed() : 0.4f * shot.NecessarySpeed());
        }
        const engine::Ref<BasketBall> flying(ball);
        auto& contacts = ball->gameObject().AddComponent<ContactRecorder>();
        bool hitBoard = false;
        int streakAtBoard = -1, scoreAtBoard = -1;
        for (int frame = 0; frame < 300 && flying && !flying->didTouchFloor; ++frame) {
            shot.engine.Step(shot.engine.fixedFrameTime);
            if (!hitBoard && flying && !contacts.touched.empty() &&
                contacts.touched.front() == Hoop::BACKBOARD) {
                hitBoard = true;
                streakAtBoard = shot.player->serialBasketCount;
                scoreAtBoard = shot.round->GetScore();
            }
        }
        ASSERT_TRUE(flying && flying->didTouchFloor);
        shot.Simulate(1.0); // bounces on the floor change nothing more
        switch (kind) {
        case Shot::Basket:
            EXPECT_EQ(shot.player->serialBasketCount, 3);
            EXPECT_GT(shot.round->GetScore(), 50);
            break;
        case Shot::Short:
            EXPECT_EQ(shot.player->serialBasketCount, 0);
            EXPECT_EQ(shot.round->GetScore(), 0);
            break;
        case Shot::Backboard:
            EXPECT_TRUE(hitBoard);
            EXPECT_EQ(streakAtBoard, 2);
            EXPECT_EQ(scoreAtBoard, 50);
            EXPECT_EQ(shot.player->serialBasketCount, 0);
            break;
        }
    }
}
