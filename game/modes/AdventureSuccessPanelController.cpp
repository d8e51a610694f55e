/*
 * Fills the success panel after a won round and carries the player out of it. SetPanelValues
 * stores the star count and then starts a task that runs the XP up and hands that stored count to
 * the stars. Proceed and Replay both go back through the round's LoadHoop.
 */
#include "game/modes/AdventureSuccessPanelController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/LevelLoader.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/PointCounter.h"
#include "game/modes/StarsController.h"
#include "game/services/TextLocalizer.h"
#include "game/ui/ButtonDelayedInteractionActivator.h"

#include <string>

namespace game {

void AdventureSuccessPanelController::OnDisable() {
    HoldDelayedButtonsBack(gameObject());
}

void AdventureSuccessPanelController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void AdventureSuccessPanelController::SetPanelValues(int32_t timeRemaining, int32_t xp, bool newLevel,
                                                     int32_t starCount) {
    if (auto* text = textTimeRemaining.get())
        text->text = LocalizedText(engine(), "time_remaining") + std::to_string(timeRemaining);
    SuccesPanelNewLevel = newLevel;
    SuccesPanelStarCount = starCount;
    // A count-up left from an earlier call would keep writing textXP beside the new one, so it is
    // stopped first.
    StopAllTasks();
    StartTask(CountThenShowStars(xp));
}

engine::Task AdventureSuccessPanelController::CountThenShowStars(int32_t xp) {
    // The sound is started and not awaited; the stars wait on the count alone.
    if (scoreCounter)
        if (auto* source = audioSource.get()) source->PlayOneShot(scoreCounter);
    co_await CountUpPoints(engine(), textXP, xp);
    if (auto* stars = gameObject().GetComponentInChildren<StarsController>())
        stars->SetStars(SuccesPanelStarCount);
}

void AdventureSuccessPanelController::Proceed() {
    // Switching the panel off first runs OnDisable, so its buttons are held back before LoadHoop
    // starts the next round.
    gameObject().SetActive(false);
    if (auto* round = adventureGamePlayController.get()) round->LoadHoop(false);
}

void AdventureSuccessPanelController::Replay() {
    gameObject().SetActive(false);
    if (auto* round = adventureGamePlayController.get()) round->LoadHoop(true);
}

void AdventureSuccessPanelController::ExitToMenu() {
    LevelLoader(engine()).LoadMainMenu();
}

} // namespace game
