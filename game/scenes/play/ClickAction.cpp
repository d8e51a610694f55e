/*
 * Connects the stored action to the button's click signal when the component wakes.
 */
#include "game/scenes/play/ClickAction.h"

#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"

namespace game {

// Without a button on the same object it logs a warning and stays unconnected.
void ClickAction::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("ClickAction on '" + name() + "' has no button");
        return;
    }
    click_ = button->onClick.Connect([this] {
        if (action_) action_();
    });
}

} // namespace game
