/*
 * Holds a button back for a set time after each activation: enabling starts a wait, disabling
 * cancels it, and a wait that runs out makes the button clickable.
 */
#include "game/ui/ButtonDelayedInteractionActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"

namespace game {

void ButtonDelayedInteractionActivator::OnEnable() {
    wait_ = StartTask(ActivateButtonAfterDelay());
}

// The wait belongs to this activation: the next activation starts afresh.
void ButtonDelayedInteractionActivator::OnDisable() {
    StopTask(wait_);
}

engine::Task ButtonDelayedInteractionActivator::ActivateButtonAfterDelay() {
    co_await engine::WaitSeconds{double(delayTimeToActivateButton)};
    if (auto* button = GetComponent<engine::Button>())
        button->interactable = true;
    else
        engine::Log::Warning("Delayed button activation on '" + name() + "' found no button");
}

// Call it before the panel is shown: once an activator's wait has run out, a button switched off
// here stays off until its next activation.
void HoldDelayedButtonsBack(engine::GameObject& root) {
    for (auto* activator : root.GetComponentsInChildren<ButtonDelayedInteractionActivator>(true))
        if (auto* button = activator->GetComponent<engine::Button>()) button->interactable = false;
}

} // namespace game
