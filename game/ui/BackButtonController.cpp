#include "game/ui/BackButtonController.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"

namespace game {

void BackButtonController::Update() {
    if (engine::Application::platform != engine::RuntimePlatform::Android) return;
    if (!engine().System<engine::Input>().GetKey(engine::Key::Back)) return;
    auto* window = quitWindow.get();
    if (!window || window->activeInHierarchy()) return;
    // A window opened over the menu (options, the rating prompt) is answered first: the quit window does
    // not stack on it. The welcome message shares the quit window's layer and a first start may be left.
    const engine::GameObject* layer = window->parent();
    for (const engine::WidgetLook* look : engine().FindObjectsOfType<engine::WidgetLook>())
        if (look->modal && look->isActiveAndEnabled() && look->gameObject().parent() != layer) return;
    window->SetActive(true);
}

} // namespace game
