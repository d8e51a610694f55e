// The Adventure round driven by engine frames: stars and XP at success, the XP of a time-out, the
// next-level unlock and its event, and the moments at which the clock creates bonuses.
#include "tests/modes/RoundFixture.h"

#include "game/modes/AdventureSuccessPanelController.h"
#include "game/modes/TimeController.h"
#include "game/scenes/HoopTemplates.h"
#include "game/scenes/SelfTemplate.h"
#include "game/shot/BonusBehaviour.h"
#include "game/shot/BonusSpawner.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace modes_test {
namespace {

using game::GameStateTracker;

// --- success: stars and XP -------------------------------------------------------------------------

struct StarsCase {
    // The whole seconds decide the stars: 12.4 counts as 12 and reaches the third star time, while
    // 11.9 counts as 11 and stays at two. The values lie between whole seconds, so a clock that
    // stops slightly below its target still gives the same count.
    float secondsLeft;
    float multiplier; ///< one basket from 10 units: score = 10 × multiplier
    int stars;
    // Score times one more than the stars: 130 × 4 = 520 for three stars, and the bare score of
    // 100 for none. Cases with 130 points show that the whole score counts, not just the 100
    // needed.
    int xpGained;
};

class AdventureStarsTest : public RoundFixture, public ::testing::WithParamInterface<StarsCase> {};

// Star times of a junior level: 6, 9, 12 s.
INSTANTIATE_TEST_SUITE_P(JuniorLevel, AdventureStarsTest,
                         ::testing::Values(StarsCase{12.4f, 13.0f, 3, 130 * 4},
                                           StarsCase{11.9f, 13.0f, 2, 130 * 3},
                                           StarsCase{6.2f, 10.0f, 1, 100 * 2},
                                           StarsCase{5.5f, 10.0f, 0, 100}));

TEST_P(AdventureStarsTest, SuccessCountsStarsByWholeSecondsLeftAndAddsXp) {
    const StarsCase c = GetParam();
    StoreInt(H::XP, 1000);
    // A total other than zero lets the checks tell the new sum from the gain alone: with three
    // stars the store must hold 1000 + 520 = 1520.
    auto& round = StartAdventure();
    FinishCountdown();
    RunClockTo(round, c.secondsLeft);
    engine::LogCapture log;
    // This basket ends the round by itself: a multiplier of 10 gives exactly the 100 points
    // needed, so reaching the target is enough and it need not be passed.
    round.IncrementScore(c.multiplier);

    EXPECT_TRUE(log.Contains("Level Finished!"));
    EXPECT_EQ(round.GetStarCount(), c.stars);
    EXPECT_EQ(StoredInt(H::XP), 1000 + c.xpGained);
    ASSERT_FALSE(leaderboard.reports.empty());
    // The leaderboard receives the new XP total, not the points of this round.
    EXPECT_EQ(leaderboard.reports.back().second, 1000 + c.xpGained);
    EXPECT_TRUE(player->isPaused);
    ASSERT_TRUE(Shown("SuccessPanel"));
    auto* panel = engine.Find("SuccessPanel")->GetComponent<game::AdventureSuccessPanelController>();
    EXPECT_EQ(panel->SuccesPanelStarCount, c.stars);
    EXPECT_EQ(engine.Find("TimeRemainingText")->GetComponent<engine::Text>()->text,
              "Time Remaining: " + std::to_string(int(c.secondsLeft)));
    // With no stars the stored count reads 0 and the log line about writing it must be absent, so
    // the next check expects the message only for one star or more. The number and "written" stand
    // together without a space in that message.
    EXPECT_EQ(StoredInt(H::SCENE_CLASSIC_STAR_COUNT), c.stars);
    EXPECT_EQ(log.Contains(std::to_string(c.stars) + "written to prefs for star count"), c.stars > 0);
}

// --- success: the next level ------------------------------------------------------------------------

struct UnlockCase {
    // Becomes the suffix of the test's name through the lambda given to the suite, so it must be
    // unique there and hold only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    const char* level;
    std::u16string_view ownKey;  ///< opened so the level can be loaded; empty for the first level
    std::u16string_view nextKey; ///< empty for the last level
    // Stored as 1 or 0 before the level loads; it has no effect when nextKey is empty.
    bool nextAlreadyOpen;
    // True just where a next level exists and was still closed. It decides both the panel's flag
    // and whether the completion event is sent, so replaying a level whose successor is open must
    // announce nothing.
    bool newLevel;
};

class AdventureUnlockTest : public RoundFixture, public ::testing::WithParamInterface<UnlockCase> {};

INSTANTIATE_TEST_SUITE_P(Levels, AdventureUnlockTest,
                         ::testing::Values(UnlockCase{"next_closed",
                                                      "LEVEL_CLASSIC",
                                                      {},
                                                      game::PlayerPrefsHandler::SCENE_CLASSIC_SENIOR_UNLOCKED,
                                                      false,
                                                      true},
                                           UnlockCase{"next_already_open",
                                                      "LEVEL_CLASSIC",
                                                      {},
                                                      game::PlayerPrefsHandler::SCENE_CLASSIC_SENIOR_UNLOCKED,
                                                      true,
                                                      false},
                                           UnlockCase{"last_level",
                                                      "LEVEL_BEACH_TORVEL",
                                                      game::PlayerPrefsHandler::SCENE_BEACH_TORVEL_UNLOCKED,
                                                      {},
                                                      false,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The unlock keys are written first, then the level is loaded, then the round starts, so that the
// round meets the stored state of its case. The next level's key must end at 1 whether it was
// closed or already open.
TEST_P(AdventureUnlockTest, SuccessUnlocksTheNextLevelOnce) {
    const UnlockCase c = GetParam();
    if (!c.ownKey.empty()) StoreInt(c.ownKey, 1);
    if (!c.nextKey.empty()) StoreInt(c.nextKey, c.nextAlreadyOpen ? 1 : 0);
    table->LoadThisLevel(c.level);
    auto& round = StartAdventure();
    // Two earlier failures are put in place so that the event has a count to carry. The event must
    // report 2 although the counter is back at 0 by the end, so the value has to be read before it
    // is cleared.
    round.sqFail = 2;
    FinishCountdown();
    // Thirty seconds are well above the junior level's third star time of 12, which gives the
    // three stars and the factor of 4 expected in the event below.
    RunClockTo(round, 30.0f);
    engine::LogCapture log;
    round.IncrementScore(float(round.scoreNeeded)); // 10 units × target: one basket is enough

    EXPECT_TRUE(log.Contains("Current Level Name: " + round.levelName));
    EXPECT_TRUE(log.Contains("Next Level Name: " + (c.nextKey.empty()
                                                        ? std::string("NO_LEVEL")
                                                        : std::string(c.nextKey.begin(), c.nextKey.end()))));
    if (!c.nextKey.empty()) {
        EXPECT_EQ(StoredInt(c.nextKey), 1);
    }
    auto* panel = engine.Find("SuccessPanel")->GetComponent<game::AdventureSuccessPanelController>();
    EXPECT_EQ(panel->SuccesPanelNewLevel, c.newLevel);
    // The test hoop names the first level's event; what matters is whether one was sent.
    EXPECT_EQ(analytics.Count("LEVEL_CLASSIC_JUNIOR_COMPLETED"), c.newLevel ? 1 : 0);
    if (c.newLevel) {
        // Reading by at and std::get also checks that each parameter is present and was sent as a
        // 32-bit integer, since either call throws otherwise. For the junior level the basket
        // scores 10 × 100 = 1000, so the XP earned is 4000.
        const auto& p = analytics.Last("LEVEL_CLASSIC_JUNIOR_COMPLETED")->parameters;
        EXPECT_EQ(std::get<int32_t>(p.at("Sequential_Fails")), 2);
        EXPECT_EQ(std::get<int32_t>(p.at("Stars_Earned")), 3);
        EXPECT_EQ(std::get<int32_t>(p.at("XP_Earned")), round.score * 4);
    }
    EXPECT_EQ(round.sqFail, 0);
}

// --- time-out ---------------------------------------------------------------------------------------

class AdventureRoundTest : public RoundFixture {};

TEST_F(AdventureRoundTest, TimeOutAddsTheScoreToXpAndFailsWithoutAVideo) {
    StoreInt(H::XP, 500);
    auto& round = StartAdventure();
    FinishCountdown();
    RunClockTo(round, 30.0f);
    // Staying below the target keeps the round running, so the clock and not the score ends it.
    round.IncrementScore(8.0f); // 80 of 100
    engine::LogCapture log;
    // The target is just below zero so that the clock really passes its end instead of stopping
    // short of it.
    RunClockTo(round, -0.001f);

    EXPECT_TRUE(log.Contains("Time is out!!!"));
    EXPECT_TRUE(log.Contains("Will not show video. Opening Fail panel"));
    // A failed round adds its bare score, with no star factor: 500 + 80 = 580.
    EXPECT_EQ(StoredInt(H::XP), 580);
    EXPECT_TRUE(player->isPaused);
    EXPECT_TRUE(Shown("FailPanel"));
    EXPECT_EQ(round.sqFail, 1);
    // The clock stays stopped at its end.
    const float stoppedAt = round.timeLeft;
    engine.Run(1.0);
    // Exact equality is intended: after the time-out no frame may change the value. It lies
    // slightly below zero, yet the clock's text must read 0 and show no minus sign.
    EXPECT_EQ(round.timeLeft, stoppedAt);
    EXPECT_EQ(engine.Find("TimeText")->GetComponent<engine::Text>()->text, "0");
}

TEST_F(AdventureRoundTest, ClockWaitsForTheCountdownAndTheOneTimePanels) {
    // Zero marks a panel as not yet shown. The intro's flag turns to 1 while its panel is still
    // open, so it records the showing and not the tap on the button.
    StoreInt(H::ADVENTURE_INTRO_SHOWN, 0);
    StoreInt(H::WIND_INFO_SHOWN, 0);
    auto& round = StartAdventure(/*windForce*/ 2.0f);
    // First round ever: the intro is shown and nothing else; the thrower may not throw.
    EXPECT_TRUE(Shown("AdventureIntroPanel"));
    EXPECT_FALSE(Shown(game::AdventureGamePlayController::COUNT_DOWN_TIMER_PANEL));
    EXPECT_TRUE(player->isPaused);
    EXPECT_EQ(StoredInt(H::ADVENTURE_INTRO_SHOWN), 1);

    // Closing the intro brings up the wind panel and the countdown together, so the countdown can
    // finish while the wind panel is still open.
    ASSERT_TRUE(test_support::TapNamed(engine, "OkButton", "AdventureIntroPanel"));
    EXPECT_TRUE(Shown("AdventureWindInfoPanel"));
    EXPECT_TRUE(Shown(game::AdventureGamePlayController::COUNT_DOWN_TIMER_PANEL));
    // The intro's start sends nothing else: that round is not counted as played.
    EXPECT_EQ(analytics.Count("SINGLEPLAYER_PLAYED"), 0);
    FinishCountdown();
    engine.Run(2.0);
    // The countdown is over and two more seconds have passed, yet not even a fraction is gone from
    // the 60: an open panel holds the clock by itself.
    EXPECT_EQ(round.timeLeft, 60.0f); // the wind information is still shown

    ASSERT_TRUE(test_support::TapNamed(engine, "OkButton", "AdventureWindInfoPanel"));
    engine.Run(2.0);
    // Two seconds run from the moment the panel closes, 60 − 2 = 58; the tolerance leaves room for
    // a few frames.
    EXPECT_NEAR(round.timeLeft, 58.0f, 0.05f);
    EXPECT_EQ(StoredInt(H::WIND_INFO_SHOWN), 1);
}

TEST_F(AdventureRoundTest, ResultsPanelsReplayOrMoveOnToANewHoopAtTheSamePose) {
    // The next level's hoop template is set before the round, because the next button has to
    // create its hoop from it.
    table->classicSeniorHoop = game::HoopTemplate(game::LevelNames::LEVEL_CLASSIC_SENIOR);
    auto& round = StartAdventure();
    // This reference is for setting the pose only. After the move to the next level a single hoop
    // is found and it is the new one, so the later checks look it up again and compare with the
    // values kept here.
    auto& oldHoop = engine.FindObjectOfType<game::Hoop>()->gameObject();
    // Position and rotation both differ from the defaults, so a new hoop left at the origin or
    // unturned would fail the checks.
    const glm::vec3 position(1.0f, 0.0f, -3.0f);
    const glm::quat rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    oldHoop.transform().SetPosition(position);
    oldHoop.transform().SetRotation(rotation);
    FinishCountdown();
    RunClockTo(round, 20.0f);
    round.IncrementScore(10.0f);
    ASSERT_TRUE(Shown("SuccessPanel"));

    // A tap meant for the last throw does not press on at once: the buttons wait a second.
    EXPECT_FALSE(test_support::TapNamed(engine, "NextButton", "SuccessPanel"));
    EXPECT_TRUE(Shown("SuccessPanel"));
    engine.Run(1.0);
    engine::LogCapture log;
    ASSERT_TRUE(test_support::TapNamed(engine, "NextButton", "SuccessPanel"));
    EXPECT_TRUE(log.Contains("Loading hoop."));
    EXPECT_TRUE(log.Contains("Resetting game at AdventureController"));
    EXPECT_FALSE(Shown("SuccessPanel"));
    const auto hoops = engine.FindObjectsOfType<game::Hoop>();
    ASSERT_EQ(hoops.size(), 1u);
    const engine::Transform& hoop = hoops[0]->transform();
    EXPECT_EQ(hoops[0]->gameObject().name(), game::HoopTemplate(game::LevelNames::LEVEL_CLASSIC_SENIOR).name);
    EXPECT_NEAR(glm::distance(hoop.position(), position), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(hoop.rotation(), rotation)), 1.0f, 1e-5f);
    EXPECT_EQ(round.levelName, "LEVEL_CLASSIC_SENIOR");
    EXPECT_EQ(round.scoreNeeded, 150);
    EXPECT_EQ(round.timeLeft, 75.0f);
    EXPECT_EQ(round.score, 0);
    EXPECT_TRUE(Shown(game::AdventureGamePlayController::COUNT_DOWN_TIMER_PANEL));
    // The new hoop grows to the scene size.
    engine.Run(1.5);
    EXPECT_NEAR(hoop.localScale.x, GameStateTracker::sceneSize, 1e-5f);
    EXPECT_NEAR(hoop.localScale.y, GameStateTracker::sceneSize, 1e-5f);

    // Out of time on the new level, the fail panel replays the same level.
    FinishCountdown();
    RunClockTo(round, -0.001f);
    ASSERT_TRUE(Shown("FailPanel"));
    // Kept from before the replay to show that the round gets new level data, although the level's
    // name and time come out the same.
    const auto played = GameStateTracker::levelData;
    engine.Run(1.0);
    ASSERT_TRUE(test_support::TapNamed(engine, "ReplayButton", "FailPanel"));
    EXPECT_FALSE(Shown("FailPanel"));
    EXPECT_NE(GameStateTracker::levelData, played);
    EXPECT_EQ(round.levelName, "LEVEL_CLASSIC_SENIOR");
    EXPECT_EQ(round.timeLeft, 75.0f);
    EXPECT_EQ(engine.FindObjectsOfType<game::Hoop>().size(), 1u);

    // Shown again, the panel holds its buttons back again.
    FinishCountdown();
    RunClockTo(round, -0.001f);
    ASSERT_TRUE(Shown("FailPanel"));
    EXPECT_FALSE(test_support::TapNamed(engine, "ReplayButton", "FailPanel"));
    engine.Run(1.0);
    EXPECT_TRUE(test_support::TapNamed(engine, "ReplayButton", "FailPanel"));
}

TEST_F(AdventureRoundTest, PlainClockCountsDownOnceTheThrowerIsSetUpThenLeavesForTheMenu) {
    // An empty scene is enough here: the clock needs somewhere to go, and the test only watches
    // the name of the active scene.
    engine.RegisterScene("Menu", [](engine::Engine&) {});
    auto& clockObject = engine.CreateObject("Clock");
    auto& text = engine.CreateObject("ClockText", &clockObject).AddComponent<engine::Text>();
    auto& clock = clockObject.AddComponent<game::TimeController>();
    clock.totalTime = 3.0f;
    clock.timeText = &text;
    engine.Run(1.0);
    EXPECT_EQ(clock.timeLeft, 3.0f); // the thrower is not set up yet
    EXPECT_EQ(text.text, "3");
    player->isPlayerSetupComplete = true;
    engine.Run(1.5);
    // Half of the 3 seconds are used up, and the remaining 1.5 is shown as the whole second 1.
    EXPECT_EQ(text.text, "1");
    engine::LogCapture log;
    engine.RunUntil([&] { return engine.activeSceneName() == "Menu"; }, 60 * 3);
    // Exactly one message: the end of the clock must not be handled again on the frames that pass
    // before the menu is active.
    EXPECT_EQ(log.Count("Game Over!"), 1);
}

// --- bonuses on the clock ---------------------------------------------------------------------------

/// Whole seconds left at which "Bonus created" was logged, while the clock runs to its end.
std::vector<int> BonusMoments(engine::Engine& engine, const game::AdventureGamePlayController& round) {
    engine::LogCapture log;
    std::vector<int> moments;
    int seen = 0;
    engine.RunUntil(
        [&] {
            // The log's count only grows, so a moment is noted when it exceeds the last count
            // seen, and the frames after it add nothing. Two bonuses made within one frame would
            // give a single entry.
            if (log.Count("Bonus created") > seen) {
                seen = log.Count("Bonus created");
                moments.push_back(int(round.timeLeft));
            }
            // A negative clock ends the run; the large limit beside it only stops a clock that
            // never gets there.
            return round.timeLeft < 0;
        },
        100000);
    return moments;
}

struct MomentsCase {
    const char* level;
    std::u16string_view key;
    // In the order they occur, so the larger number comes first. A 60-second round gives 40 and
    // 20, a 75-second one 50 and 25.
    std::vector<int> moments;
};

class AdventureBonusMomentsTest : public RoundFixture, public ::testing::WithParamInterface<MomentsCase> {};

INSTANTIATE_TEST_SUITE_P(
    Tiers, AdventureBonusMomentsTest,
    ::testing::Values(MomentsCase{"LEVEL_CLASSIC", {}, {40, 20}},
                      MomentsCase{"LEVEL_CLASSIC_SENIOR",
                                  game::PlayerPrefsHandler::SCENE_CLASSIC_SENIOR_UNLOCKED,
                                  {50, 25}},
                      MomentsCase{"LEVEL_CLASSIC_TORVEL",
                                  game::PlayerPrefsHandler::SCENE_CLASSIC_TORVEL_UNLOCKED,
                                  {60, 30}}));

TEST_P(AdventureBonusMomentsTest, TwoBonusesAtAThirdAndTwoThirdsOfTheTime) {
    if (!GetParam().key.empty()) StoreInt(GetParam().key, 1);
    table->LoadThisLevel(GetParam().level);
    auto& round = StartAdventure();
    FinishCountdown();
    EXPECT_EQ(BonusMoments(engine, round), GetParam().moments);
}

/// Makes the bonus a time bonus and walks the player's marker into it.
void TakeTimeBonus(engine::Engine& engine, game::BonusBehaviour& bonus) {
    // The kind is fixed before contact, so the result does not depend on the kind the bonus was
    // created with.
    bonus.bonusID = game::BonusSpawner::TIME_ID;
    auto& marker = engine.Instantiate(game::SelfTemplate());
    marker.transform().SetPosition(bonus.transform().position());
    // The marker stands exactly on the bonus, and one frame is enough for the contact to be
    // noticed and the time added.
    engine.Step(engine.fixedFrameTime);
}

TEST_F(AdventureRoundTest, TimeBonusAtThirtySecondsRunsTheClockPastFortyAgain) {
    auto& round = StartAdventure();
    FinishCountdown();
    RunClockTo(round, 40.5f);
    // At 40.5 the clock already counts as 40 whole seconds, so the first bonus must be there.
    auto* bonus = engine.FindObjectOfType<game::BonusBehaviour>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->gameObject().name(), "Bonus");
    // About ten seconds after its creation the bonus is still there, because it lasts fifteen.
    RunClockTo(round, 30.5f);
    engine::LogCapture log;
    TakeTimeBonus(engine, *bonus);
    EXPECT_TRUE(log.Contains("TIME BONUS!"));
    // The bonus adds 15 seconds: 30.5 becomes 45.5, shown as 45. The clock thus comes down through
    // 40 a second time, and a bonus is expected there again as well as at 20.
    EXPECT_EQ(int(round.timeLeft), 45);
    EXPECT_EQ(engine.Find("TimeText")->GetComponent<engine::Text>()->text, "45");
    // Removal takes one more frame after the collection, so the lookup must wait for it.
    engine.Step(engine.fixedFrameTime);
    EXPECT_EQ(engine.FindObjectOfType<game::BonusBehaviour>(), nullptr); // collected and gone
    EXPECT_EQ(BonusMoments(engine, round), (std::vector<int>{40, 20}));
}

TEST_F(AdventureRoundTest, TimeBonusAtThreeSecondsGivesEighteen) {
    auto& round = StartAdventure();
    FinishCountdown();
    RunClockTo(round, 3.5f);
    // Created by hand, because the one from 20 seconds has outlived its fifteen by now. Taking it
    // turns 3.5 into 18.5, which counts as 18.
    auto* created = game::BonusSpawner::CreateBonus(engine, round.bonus);
    ASSERT_NE(created, nullptr);
    TakeTimeBonus(engine, *created->GetComponent<game::BonusBehaviour>());
    EXPECT_EQ(int(round.timeLeft), 18);
}

TEST_F(AdventureRoundTest, UncollectedBonusVanishesAfterFifteenSeconds) {
    auto& round = StartAdventure();
    FinishCountdown();
    ASSERT_TRUE(
        engine.RunUntil([&] { return engine.FindObjectOfType<game::BonusBehaviour>() != nullptr; }, 100000));
    EXPECT_EQ(int(round.timeLeft), 40);
    // A Ref turns false once its object is destroyed, so it can be tested after the bonus is gone,
    // where a plain pointer would dangle.
    engine::Ref<game::BonusBehaviour> bonus = engine.FindObjectOfType<game::BonusBehaviour>();
    // The two runs enclose the limit: still there after 14.9 seconds, gone after 15.1.
    engine.Run(14.9);
    EXPECT_TRUE(bonus);
    engine.Run(0.2);
    EXPECT_FALSE(bonus);
}

} // namespace
} // namespace modes_test
