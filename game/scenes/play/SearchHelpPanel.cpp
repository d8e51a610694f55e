/*
 * Builds the search help panel on the play scene's canvas, with a title, a text and two views that
 * carry the same pair of buttons. The controller on the panel receives the model placers found in
 * the scene and pointers to both views. Button presses travel back to it through a shared Ref.
 */
#include "engine/core/Engine.h"
#include "game/ar/ModelPlacerARCore.h"
#include "game/ar/ModelPlacerARKit.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/ui/SearchHelpPanelController.h"

namespace game {
namespace {

using namespace panels;

/// One button layout: air mode and keep searching, hidden until the controller shows it.
engine::GameObject& HelpView(engine::Engine& engine, engine::GameObject& panel, const char* name,
                             const engine::Ref<SearchHelpPanelController>& help) {
    // Both views fill the same area, from {0, 0} to {1, 0.5}, just short of the text that starts
    // at 0.53, so showing them together would stack their buttons.
    auto& view = Child(engine, panel, name, {0.0f, 0.0f}, {1.0f, 0.5f});
    ActionButton(engine, view, "AirModeButton", "air_mode", {0.08f, 0.55f}, {0.92f, 0.9f}, [help] {
        // The Ref is looked up on each press, and a null result makes the press do nothing.
        if (auto* h = help.get()) h->AirMode();
    });
    ActionButton(engine, view, "KeepSearchingButton", "keep_searching", {0.08f, 0.1f}, {0.92f, 0.45f},
                 [help] {
                     if (auto* h = help.get()) h->KeepSearching();
                 });
    view.SetActive(false);
    return view;
}

} // namespace

void AddPlaySearchHelpPanel(engine::Engine& engine) {
    engine.Build([&] {
        auto& panel =
            HiddenPanel(engine, PlaySceneCanvas(engine), SEARCH_HELP_PANEL, {0.08f, 0.3f}, {0.92f, 0.7f});
        auto& help = panel.AddComponent<SearchHelpPanelController>();
        help.modelPlacerARCore = engine.FindObjectOfType<ModelPlacerARCore>(true);
        help.modelPlacerARKit = engine.FindObjectOfType<ModelPlacerARKit>(true);
        DialogTitle(engine, panel, "search_help_title");
        LocalizedLabel(engine, panel, "Text", "search_help", {0.05f, 0.53f}, {0.95f, 0.84f}, 40);
        const engine::Ref<SearchHelpPanelController> ref(&help);
        help.viewForSingle = &HelpView(engine, panel, "ViewForSingle", ref);
        help.viewForMulti = &HelpView(engine, panel, "ViewForMulti", ref);
    });
}

} // namespace game
