// The pause panel of the single-player rounds: the back key opens it over a running round, it holds the
// thrower and the clock (and a running countdown), and its buttons resume, restart or leave.
#include "game/modes/PauseMenu.h"
#include "engine/input/Input.h"
#include "game/core/SceneNames.h"
#include "game/scenes/PlaySceneParts.h"
#include "tests/modes/RoundFixture.h"

namespace modes_test {
namespace {

class PauseMenuTest : public RoundFixture {
protected:
    // Press and release get a frame each, so one call is a complete key press and a second call
    // counts as a new one.
    void BackKey() {
        auto& input = engine.System<engine::Input>();
        input.QueueKeyDown(engine::Key::Back);
        engine.Step(engine.fixedFrameTime);
        input.QueueKeyUp(engine::Key::Back);
        engine.Step(engine.fixedFrameTime);
    }
    Round& PausedAdventure(bool duringCountdown) {
        auto& round = StartAdventure();
        game::AddPlayPausePanel(engine);
        // Mid-round means about 50 seconds left and 20 points, so a restart has both a clock and a
        // score to set back.
        if (!duringCountdown) {
            FinishCountdown();
            RunClockTo(round, 50.0f);
            round.IncrementScore(2.0f);
        }
        BackKey();
        return round;
    }
};

TEST_F(PauseMenuTest, TheBackKeyHoldsTheRoundAndResumeLetsItGoOn) {
    for (bool duringCountdown : {false, true}) {
        SCOPED_TRACE(duringCountdown ? "during the countdown" : "mid-round");
        auto& round = PausedAdventure(duringCountdown);
        ASSERT_TRUE(Shown(game::PAUSE_PANEL));
        EXPECT_TRUE(player->isPaused);
        EXPECT_FALSE(Shown(Round::COUNT_DOWN_TIMER_PANEL));
        const float stoppedAt = round.timeLeft;
        engine.Run(3.0);
        // Compared exactly: the clock may not move at all while the panel is open, in a countdown
        // or in play.
        EXPECT_EQ(round.timeLeft, stoppedAt);

        ASSERT_TRUE(test_support::TapNamed(engine, "ResumeButton", game::PAUSE_PANEL));
        EXPECT_FALSE(Shown(game::PAUSE_PANEL));
        // A countdown cut off by the pause runs again; a running round goes straight on.
        EXPECT_EQ(Shown(Round::COUNT_DOWN_TIMER_PANEL), duringCountdown);
        // After a pause in the countdown the thrower stays held until the new countdown ends.
        // Mid-round it is free at once.
        EXPECT_EQ(player->isPaused, duringCountdown);
        if (duringCountdown) FinishCountdown();
        engine.Run(1.0);
        // One second of play takes one second off the clock. In the countdown case this also shows
        // that the repeated countdown used up no time.
        EXPECT_NEAR(round.timeLeft, stoppedAt - 1.0f, 0.05f);
        // The next pass builds its own round and panels under the same names, so those of this
        // pass must go, or the lookups by name could find the old ones. The pause panel is hidden
        // by now, hence the search with true.
        engine.Destroy(engine.Find("PauseMenu"));
        engine.Destroy(engine.Find(game::PAUSE_PANEL, true));
        engine.Destroy(engine.Find(game::ADVENTURE_GAME_PLAY_PANEL, true)->parent());
        // Lets the removals take effect before the next pass creates its objects.
        engine.Step(engine.fixedFrameTime);
    }
}

TEST_F(PauseMenuTest, RestartBeginsTheRoundAgainAndTheBackKeyOnThePanelResumes) {
    auto& round = PausedAdventure(false);
    ASSERT_TRUE(test_support::TapNamed(engine, "RestartButton", game::PAUSE_PANEL));
    EXPECT_FALSE(Shown(game::PAUSE_PANEL));
    EXPECT_EQ(round.score, 0);
    // Back to the full time from about 50 seconds, so the restart resets the clock as well as the
    // score.
    EXPECT_EQ(round.timeLeft, float(round.totalTime));
    EXPECT_TRUE(Shown(Round::COUNT_DOWN_TIMER_PANEL));
    EXPECT_TRUE(player->isPaused);

    FinishCountdown();
    // The countdown is over this time, so the second press resumes play directly, with the thrower
    // free and no new countdown.
    BackKey();
    ASSERT_TRUE(Shown(game::PAUSE_PANEL));
    BackKey();
    EXPECT_FALSE(Shown(game::PAUSE_PANEL));
    EXPECT_FALSE(player->isPaused);
}

TEST_F(PauseMenuTest, NoPauseOverTheResultsPanel) {
    auto& round = PausedAdventure(false);
    // The helper returns with the pause panel open. This press closes it, so that the round is
    // running when the basket falls.
    BackKey();
    // Worth 1000 points, far above the target of 100, so this one basket ends the round in a
    // success.
    round.IncrementScore(100.0f);
    ASSERT_TRUE(Shown("SuccessPanel"));
    BackKey();
    EXPECT_FALSE(Shown(game::PAUSE_PANEL));
}

TEST_F(PauseMenuTest, MainMenuLeavesTheRound) {
    // The scene needs the menu's name and nothing of its content, since the test checks only which
    // scene is active.
    engine.RegisterScene(game::SceneNames::MENU, [](engine::Engine& e) { e.CreateObject("MenuMarker"); });
    PausedAdventure(false);
    ASSERT_TRUE(test_support::TapNamed(engine, "PauseMenuButton", game::PAUSE_PANEL));
    // The scene change asked for by the button takes effect in the next frame, not within the tap.
    engine.Step(engine.fixedFrameTime);
    EXPECT_EQ(engine.activeSceneName(), game::SceneNames::MENU);
}

TEST_F(PauseMenuTest, FreeStyleRestartWipesTheRunningScore) {
    auto& round = StartFreeStyle();
    game::AddPlayPausePanel(engine);
    FinishCountdown();
    round.IncrementScore(3.0f);
    // Makes sure there is something to wipe: 3.0 gives 30 points, so the 0 below comes from the
    // restart.
    ASSERT_GT(round.score, 0);
    BackKey();
    ASSERT_TRUE(Shown(game::PAUSE_PANEL));
    EXPECT_TRUE(player->isPaused);
    ASSERT_TRUE(test_support::TapNamed(engine, "RestartButton", game::PAUSE_PANEL));
    EXPECT_EQ(round.score, 0);
    // Unlike an Adventure restart, which holds the thrower for a new countdown, Free Style lets it
    // go at once.
    EXPECT_FALSE(player->isPaused);
}

} // namespace
} // namespace modes_test
