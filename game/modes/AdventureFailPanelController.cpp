/*
 * Counts the points of a lost round up from zero beside a random hint, then lets the player replay
 * the level or leave for the menu. SetPanelValues starts the count as a task, and Replay hides the
 * panel before the round controller rebuilds the hoop.
 */
#include "game/modes/AdventureFailPanelController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/LevelLoader.h"
#include "game/core/SceneNames.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/Hints.h"
#include "game/modes/PointCounter.h"
#include "game/ui/ButtonDelayedInteractionActivator.h"

namespace game {

void AdventureFailPanelController::OnDisable() {
    HoldDelayedButtonsBack(gameObject());
}

void AdventureFailPanelController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void AdventureFailPanelController::SetPanelValues(int32_t xp) {
    // A count left from an earlier showing would write into the same text as the new one.
    StopAllTasks();
    StartTask(CountAfterTryAgain(xp));
    if (auto* text = textHint.get()) text->text = Hints(engine()).GenerateHint();
}

engine::Task AdventureFailPanelController::CountAfterTryAgain(int32_t xp) {
    // Zero stands in the text during the one-second wait, in place of the last total.
    if (auto* text = textXP.get()) text->text = GainedXpText(engine(), 0);
    if (tryAgain)
        if (auto* source = audioSource.get()) source->PlayOneShot(tryAgain);
    co_await engine::WaitSeconds{1.0};
    if (scoreCounter)
        if (auto* source = audioSource.get()) source->PlayOneShot(scoreCounter);
    co_await CountUpPoints(engine(), textXP, xp);
}

void AdventureFailPanelController::Replay() {
    gameObject().SetActive(false);
    if (auto* round = adventureGamePlayController.get()) round->LoadHoop(true);
}

void AdventureFailPanelController::Exit() {
    LevelLoader(engine()).LoadScene(SceneNames::MENU);
}

} // namespace game
