/*
 * Builds the hidden dialog that asks whether to leave the game; Yes ends the application and No
 * only hides the window again.
 */
#include "engine/core/Engine.h"
#include "game/scenes/MenuSceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "platform/device/Device.h"

namespace game {

using namespace panels;

engine::GameObject& AddQuitWindow(engine::Engine& engine, engine::GameObject& canvas) {
    auto& window = HiddenPanel(engine, canvas, "QuitWindow", {0.1f, 0.36f}, {0.9f, 0.64f});
    DialogTitle(engine, window, "quit_title");
    LocalizedLabel(engine, window, "Question", "quit_question", {0.05f, 0.45f}, {0.95f, 0.82f}, 48);
    // The device service is preferred, and the engine's own quit is the fallback when none is
    // registered. The engine is captured by reference, so it must outlive this button.
    ActionButton(engine, window, "QuitYesButton", "yes", {0.08f, 0.08f}, {0.46f, 0.38f}, [&engine] {
        if (auto* device = engine.Service<platform::Device>())
            device->QuitApplication();
        else
            engine.Quit();
    });
    const engine::Ref<engine::GameObject> self(&window);
    ActionButton(engine, window, "QuitNoButton", "no", {0.54f, 0.08f}, {0.92f, 0.38f}, [self] {
        if (auto* w = self.get()) w->SetActive(false);
    });
    return window;
}

} // namespace game
