/*
 * Carries out the countdown's steps: entering a pass picks its sound by countdowntime, and leaving
 * it lowers the number, then updates the text or ends the run.
 */
#include "game/modes/CountdownAnimatorBehaviour.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/shot/Player.h"

#include <string>

namespace game {
namespace {

void PlaySourceOf(engine::GameObject* object) {
    if (!object) return;
    if (auto* source = object->GetComponent<engine::AudioSource>()) source->Play();
}

} // namespace

void CountdownAnimatorBehaviour::OnStateEnter(engine::Engine& engine) {
    PlaySourceOf(engine.Find(countdowntime > 0 ? COUNT_DOWN_TIMER : COUNT_DOWN_TIMER_PANEL, true));
}

// Starting from 3, four exits give 2, 1, 0 and -1. The text turns to "2", "1" and "TIP-OFF", and
// the fourth exit ends the run, so "TIP-OFF" stays up for one whole pass.
void CountdownAnimatorBehaviour::OnStateExit(engine::Engine& engine) {
    --countdowntime;
    engine::GameObject* timer = engine.Find(COUNT_DOWN_TIMER, true);
    engine::Text* text = timer ? timer->GetComponent<engine::Text>() : nullptr;
    if (countdowntime == 0) {
        if (text) text->text = TIP_OFF_TEXT;
    } else if (countdowntime == 1 || countdowntime == 2) {
        if (text) text->text = std::to_string(countdowntime);
    } else if (countdowntime < 0) {
        if (auto* panel = engine.Find(COUNT_DOWN_TIMER_PANEL, true)) panel->SetActive(false);
        countdowntime = COUNTDOWN_START;
        if (auto* player = engine.FindObjectOfType<Player>()) player->isPaused = false;
    }
}

} // namespace game
