#pragma once
// Makes the button on this object clickable a few seconds after each activation of the object.
// The button is expected to start non-clickable; this only ever switches it on.
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace game {

class ButtonDelayedInteractionActivator : public engine::Component {
public:
    int32_t delayTimeToActivateButton = 0; ///< whole seconds of game time

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task ActivateButtonAfterDelay();
    engine::TaskId wait_ = 0;
};

/// Makes the button of every delayed activator under root (root included, inactive ones too) non-clickable
/// again: a panel that is shown more than once holds its buttons back afresh at each showing.
void HoldDelayedButtonsBack(engine::GameObject& root);

} // namespace game
