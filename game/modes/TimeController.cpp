/*
 * Runs a countdown once the player is set up and loads the main menu when it drops below zero.
 */
#include "game/modes/TimeController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/LevelLoader.h"
#include "game/shot/Player.h"

#include <algorithm>
#include <string>

namespace game {

void TimeController::Start() {
    timeLeft = totalTime;
    if (!player) player = engine().FindObjectOfType<Player>(true);
    Refresh();
}

void TimeController::Update() {
    if (over_ || !player || !player->isPlayerSetupComplete) return;
    // Text and bar are refreshed only when the whole second changes: 59.9 to 59.8 redraws nothing,
    // 59.0 to 58.9 does.
    const int before = int(timeLeft);
    timeLeft -= engine().time().deltaTime;
    if (int(timeLeft) != before) Refresh();
    if (timeLeft < 0) {
        over_ = true;
        engine::Log::Info("Game Over!");
        LevelLoader(engine()).LoadMainMenu();
    }
}

void TimeController::Refresh() {
    if (auto* text = timeText.get()) text->text = std::to_string(int(timeLeft));
    // Avoids dividing by a zero total and keeps the bar from going negative.
    if (auto* bar = timeBar.get())
        bar->transform().localScale.x = totalTime > 0 ? std::max(0.0f, timeLeft / totalTime) : 0.0f;
}

} // namespace game
