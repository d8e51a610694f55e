/*
 * The pause panel itself is the record of being paused: its visibility decides whether the back
 * key opens or closes the menu. Pause stops play through the thrower's isPaused flag and saves two
 * things first, that flag and whether the countdown was showing. Resume and Restart read them
 * back, so the saved values count only while the panel is shown.
 */
#include "game/modes/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/core/GameStateTracker.h"
#include "game/core/LevelLoader.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/FreeStyleGamePlayController.h"
#include "game/shot/Player.h"
#include "game/ui/PanelShow.h"

namespace game {
bool PauseMenu::paused() const {
    return IsShown(pausePanel);
}

void PauseMenu::Awake() {
    if (!player) player = engine().FindObjectOfType<Player>(true);
    if (!countDownTimerPanel)
        countDownTimerPanel = engine().Find(AdventureGamePlayController::COUNT_DOWN_TIMER_PANEL, true);
}

void PauseMenu::Update() {
    if (!engine().System<engine::Input>().GetKeyDown(engine::Key::Back)) return;
    if (paused())
        Resume();
    else
        Pause();
}

bool PauseMenu::RoundOnScreen() const {
    if (GameStateTracker::gameMode == GameMode::FreeStyle) {
        const auto* round = engine().FindObjectOfType<FreeStyleGamePlayController>();
        return round != nullptr;
    }
    if (GameStateTracker::gameMode != GameMode::Adventure) return false;
    const auto* round = engine().FindObjectOfType<AdventureGamePlayController>();
    // A finished round has its own way on: the results panels and the extra-time offer.
    return round && !IsShown(round->successPanel) && !IsShown(round->failPanel) &&
           !IsShown(round->videoPanel);
}

void PauseMenu::Pause() {
    auto* panel = pausePanel.get();
    // A second call on an open panel would save the menu's own hold as the earlier state, and
    // Resume would then leave the thrower held.
    if (!panel || paused() || !RoundOnScreen()) return;
    auto* thrower = player.get();
    // The thrower may be held already, for instance by a running countdown; Resume must not
    // release it early.
    wasPaused_ = thrower && thrower->isPaused;
    if (thrower) thrower->isPaused = true;
    // Read before the next line hides the countdown, or it would come out false every time.
    countdownWasShown_ = IsShown(countDownTimerPanel);
    if (auto* countdown = countDownTimerPanel.get()) countdown->SetActive(false);
    panel->SetActive(true);
}

void PauseMenu::Resume() {
    if (!paused()) return;
    pausePanel->SetActive(false);
    if (auto* thrower = player.get()) thrower->isPaused = wasPaused_;
    // The countdown lets the thrower go when it ends.
    if (countdownWasShown_)
        if (auto* countdown = countDownTimerPanel.get()) countdown->SetActive(true);
}

void PauseMenu::Restart() {
    if (!paused()) return;
    pausePanel->SetActive(false);
    if (auto* round = engine().FindObjectOfType<AdventureGamePlayController>()) {
        // A fresh round of the level, opened by the countdown as every round is.
        round->ResetGame();
        // Set outright, not from wasPaused_: a pause in mid-play saved false, which would allow
        // throws during the new countdown.
        if (auto* thrower = player.get()) thrower->isPaused = true;
        return;
    }
    if (auto* round = engine().FindObjectOfType<FreeStyleGamePlayController>()) round->ZeroScore();
    if (auto* thrower = player.get()) {
        thrower->EndStreak();
        thrower->isPaused = wasPaused_;
    }
    if (countdownWasShown_)
        if (auto* countdown = countDownTimerPanel.get()) countdown->SetActive(true);
}

void PauseMenu::ExitToMenu() {
    LevelLoader(engine()).LoadMainMenu();
}

} // namespace game
