#include "engine/core/Engine.h"
#include "game/ar/ScaledSceneLauncher.h"
#include "game/core/LoadingScreenController.h"
#include "game/core/SceneSizes.h"
#include "game/scenes/MenuSceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/ui/MainButtons.h"
#include "game/ui/SizeChoiceHighlight.h"

namespace game {

using namespace panels;

engine::GameObject& AddSizeWindow(engine::Engine& engine, engine::GameObject& canvas, MainButtons& buttons,
                                  engine::GameObject& levelList) {
    auto& loading = HiddenPanel(engine, canvas, "LoadingScreen", {0, 0}, {1, 1});
    auto& loadingText =
        LocalizedLabel(engine, loading, "LoadingText", "loading", {0.1f, 0.45f}, {0.9f, 0.55f}, 56);
    loading.AddComponent<LoadingScreenController>().messageText = &loadingText;

    auto& window = HiddenPanel(engine, canvas, "SizeWindow", {0.08f, 0.2f}, {0.92f, 0.8f});
    auto& launcher = window.AddComponent<ScaledSceneLauncher>();
    launcher.loadingScreen = &loading;
    LocalizedLabel(engine, window, "Title", "choose_size", {0.05f, 0.85f}, {0.95f, 0.97f}, 56);

    const engine::Ref<ScaledSceneLauncher> ref(&launcher);
    const engine::Ref<MainButtons> menu(&buttons);
    auto& highlight = window.AddComponent<SizeChoiceHighlight>();
    auto choice = [&highlight](engine::Button& button, float size) {
        highlight.choices.emplace_back(button.GetComponent<engine::Image>(), size);
    };
    auto& table = ActionButton(engine, window, "TableSizeButton", "size_table", {0.1f, 0.66f}, {0.9f, 0.8f},
                               [menu, ref] {
                                   if (auto* m = menu.get()) m->OnClickTableSize();
                                   if (auto* l = ref.get()) l->SetSizeTable();
                               });
    choice(table, SceneSizes::Table);
    auto& floor = ActionButton(engine, window, "FloorSizeButton", "size_floor", {0.1f, 0.5f}, {0.9f, 0.64f},
                               [menu, ref] {
                                   if (auto* m = menu.get()) m->OnClickFloorSize();
                                   if (auto* l = ref.get()) l->SetSizeFloor();
                               });
    choice(floor, SceneSizes::Floor);
    auto& outdoor = ActionButton(engine, window, "OutdoorSizeButton", "size_outdoor", {0.1f, 0.34f},
                                 {0.9f, 0.48f}, [menu, ref] {
                                     if (auto* m = menu.get()) m->OnClickOutdoorSize();
                                     if (auto* l = ref.get()) l->SetSizeOutdoor();
                                 });
    choice(outdoor, SceneSizes::Outdoor);
    ActionButton(engine, window, "LaunchButton", "start", {0.1f, 0.16f}, {0.9f, 0.3f}, [ref] {
        if (auto* l = ref.get()) l->LoadTheScene();
    });
    const engine::Ref<engine::GameObject> self(&window), list(&levelList);
    ActionButton(engine, window, "SizeBackButton", "back", {0.3f, 0.02f}, {0.7f, 0.13f}, [self, list] {
        if (auto* w = self.get()) w->SetActive(false);
        if (auto* l = list.get()) l->SetActive(true);
    });
    return window;
}

} // namespace game
