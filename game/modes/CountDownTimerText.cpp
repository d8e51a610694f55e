/*
 * Puts the starting number back each time the object is enabled, replacing the "TIP-OFF" a
 * finished run leaves behind.
 */
#include "game/modes/CountDownTimerText.h"

#include "game/modes/CountdownAnimatorBehaviour.h"

#include <string>

namespace game {

void CountDownTimerText::Awake() {
    if (!text) text = GetComponent<engine::Text>();
}

void CountDownTimerText::OnEnable() {
    if (auto* t = text.get()) t->text = std::to_string(CountdownAnimatorBehaviour::COUNTDOWN_START);
}

} // namespace game
