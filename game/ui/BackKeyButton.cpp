/*
 * Polls for a new back key press each frame and forwards it to the object's button as a click.
 */
#include "game/ui/BackKeyButton.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"

namespace game {

void BackKeyButton::Update() {
    if (!engine().System<engine::Input>().GetKeyDown(engine::Key::Back)) return;
    if (auto* button = GetComponent<engine::Button>()) button->Click();
}

} // namespace game
