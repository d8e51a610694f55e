/*
 * Polls the back key every frame on Android and only ever switches the quit window on, so a key
 * still held shows a closed window again.
 */
#include "game/ui/BackButtonController.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace game {

void BackButtonController::Update() {
    if (engine::Application::platform != engine::RuntimePlatform::Android) return;
    if (!engine().System<engine::Input>().GetKey(engine::Key::Back)) return;
    if (auto* window = quitWindow.get()) window->SetActive(true);
}

} // namespace game
