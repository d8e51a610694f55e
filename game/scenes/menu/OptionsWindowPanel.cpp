/*
 * Builds the hidden options window, whose rate, share and contact buttons each forward to the
 * OptionsWindow component on the window itself. Closing only deactivates the window, so the same
 * object can be shown again.
 */
#include "engine/core/Engine.h"
#include "game/scenes/MenuSceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/ui/OptionsWindow.h"

namespace game {

using namespace panels;

engine::GameObject& AddOptionsWindow(engine::Engine& engine, engine::GameObject& canvas) {
    auto& window = HiddenPanel(engine, canvas, "OptionsWindow", {0.1f, 0.3f}, {0.9f, 0.7f});
    auto& options = window.AddComponent<OptionsWindow>();
    // Copied into the three callbacks below, which run long after this function has returned; a
    // click does nothing once the component is gone.
    const engine::Ref<OptionsWindow> ref(&options);
    LocalizedLabel(engine, window, "Title", "options", {0.05f, 0.84f}, {0.95f, 0.97f}, 56);
    ActionButton(engine, window, "RateButton", "rate_app", {0.1f, 0.62f}, {0.9f, 0.8f}, [ref] {
        if (auto* o = ref.get()) o->RateTheApp();
    });
    ActionButton(engine, window, "ShareButton", "share", {0.1f, 0.42f}, {0.9f, 0.6f}, [ref] {
        if (auto* o = ref.get()) o->ShareText();
    });
    ActionButton(engine, window, "ContactButton", "contact_us", {0.1f, 0.22f}, {0.9f, 0.4f}, [ref] {
        if (auto* o = ref.get()) o->ContactUs_Email();
    });
    const engine::Ref<engine::GameObject> self(&window);
    ActionButton(engine, window, "OptionsCloseButton", "close", {0.3f, 0.03f}, {0.7f, 0.18f}, [self] {
        if (auto* w = self.get()) w->SetActive(false);
    });
    return window;
}

} // namespace game
