/*
 * Builds the pause dialog and connects its three buttons to the PauseMenu component, which gets
 * the panel to show and hide.
 */
#include "engine/core/Engine.h"
#include "game/modes/PauseMenu.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"

namespace game {

void AddPlayPausePanel(engine::Engine& engine) {
    using namespace panels;
    engine.Build([&] {
        auto& canvas = PlaySceneCanvas(engine);
        // The menu sits on an object of its own, so it stays active while the panel is hidden.
        auto& menu = engine.CreateObject("PauseMenu").AddComponent<PauseMenu>();
        auto& panel = HiddenPanel(engine, canvas, PAUSE_PANEL, {0.1f, 0.3f}, {0.9f, 0.7f});
        menu.pausePanel = &panel;
        LocalizedLabel(engine, panel, "Title", "paused", {0.05f, 0.8f}, {0.95f, 0.96f}, 56);
        const engine::Ref<PauseMenu> ref(&menu);
        // The buttons are 0.18 of the panel tall with gaps of 0.06: 0.56 to 0.74, 0.32 to 0.5,
        // 0.08 to 0.26.
        ActionButton(engine, panel, "ResumeButton", "resume", {0.15f, 0.56f}, {0.85f, 0.74f}, [ref] {
            if (auto* m = ref.get()) m->Resume();
        });
        ActionButton(engine, panel, "RestartButton", "restart", {0.15f, 0.32f}, {0.85f, 0.5f}, [ref] {
            if (auto* m = ref.get()) m->Restart();
        });
        ActionButton(engine, panel, "PauseMenuButton", "main_menu", {0.15f, 0.08f}, {0.85f, 0.26f}, [ref] {
            if (auto* m = ref.get()) m->ExitToMenu();
        });
    });
}

} // namespace game
