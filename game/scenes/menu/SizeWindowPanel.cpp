/*
 * Builds the loading screen and the size window that leads to it. A size button reports the choice
 * to MainButtons and to the ScaledSceneLauncher, then marks itself as chosen; the start button has
 * the launcher load the scene. When the window is built, the mark is taken from the size held in
 * GameStateTracker.
 */
#include "engine/core/Engine.h"
#include "game/ar/ScaledSceneLauncher.h"
#include "game/core/GameStateTracker.h"
#include "game/core/LoadingScreenController.h"
#include "game/core/SceneSizes.h"
#include "game/scenes/MenuSceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/ui/MainButtons.h"

namespace game {

using namespace panels;

namespace {

// The order is table, floor, outdoor, and the sizes array at the end of AddSizeWindow must follow
// it. The names also serve as lookup keys in MarkChosen, so the buttons have to be created with
// these same strings.
constexpr const char* SIZE_BUTTONS[] = {"TableSizeButton", "FloorSizeButton", "OutdoorSizeButton"};

// The size buttons show which size was chosen last.
void MarkChosen(const engine::Ref<engine::GameObject>& window, std::string_view chosen) {
    // Goes over all three buttons, so marking one also clears the others. A missing window, button
    // or WidgetLook is skipped. The comparison is by text, since chosen is a string_view.
    const engine::GameObject* w = window.get();
    if (!w) return;
    for (const char* name : SIZE_BUTTONS)
        if (const engine::GameObject* button = w->FindChild(name))
            if (auto* look = button->GetComponent<engine::WidgetLook>()) look->selected = chosen == name;
}

} // namespace

// Returns the size window; the loading screen stays reachable through the launcher. The buttons
// pointer goes into a Ref that is tested on each click, so without a MainButtons the launcher
// still gets the size.
engine::GameObject& AddSizeWindow(engine::Engine& engine, engine::GameObject& canvas, MainButtons* buttons,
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
    const engine::Ref<MainButtons> menu(buttons);
    const engine::Ref<engine::GameObject> self(&window);
    // Both receivers are told the size before the mark moves; the other two size buttons follow
    // the same pattern.
    ActionButton(engine, window, SIZE_BUTTONS[0], "size_table", {0.1f, 0.66f}, {0.9f, 0.8f},
                 [menu, ref, self] {
                     if (auto* m = menu.get()) m->OnClickTableSize();
                     if (auto* l = ref.get()) l->SetSizeTable();
                     MarkChosen(self, SIZE_BUTTONS[0]);
                 });
    ActionButton(engine, window, SIZE_BUTTONS[1], "size_floor", {0.1f, 0.5f}, {0.9f, 0.64f},
                 [menu, ref, self] {
                     if (auto* m = menu.get()) m->OnClickFloorSize();
                     if (auto* l = ref.get()) l->SetSizeFloor();
                     MarkChosen(self, SIZE_BUTTONS[1]);
                 });
    ActionButton(engine, window, SIZE_BUTTONS[2], "size_outdoor", {0.1f, 0.34f}, {0.9f, 0.48f},
                 [menu, ref, self] {
                     if (auto* m = menu.get()) m->OnClickOutdoorSize();
                     if (auto* l = ref.get()) l->SetSizeOutdoor();
                     MarkChosen(self, SIZE_BUTTONS[2]);
                 });
    ActionButton(engine, window, "LaunchButton", "start", {0.1f, 0.16f}, {0.9f, 0.3f}, [ref] {
        if (auto* l = ref.get()) l->LoadTheScene();
    });
    const engine::Ref<engine::GameObject> list(&levelList);
    // Back returns to the level list by swapping the two panels; the size chosen so far is left as
    // it is.
    ActionButton(engine, window, "SizeBackButton", "back", {0.3f, 0.02f}, {0.7f, 0.13f}, [self, list] {
        if (auto* w = self.get()) w->SetActive(false);
        if (auto* l = list.get()) l->SetActive(true);
    });
    // Until the player picks one, the size the game state holds (Outdoor at first) is the chosen one.
    const float sizes[] = {SceneSizes::Table, SceneSizes::Floor, SceneSizes::Outdoor};
    // Index i links a size to its button: if sceneSize equals SceneSizes::Floor, i is 1 and
    // FloorSizeButton is marked. The float comparison is exact, so a size that is not one of these
    // three constants leaves no button marked.
    for (size_t i = 0; i < std::size(sizes); ++i)
        if (GameStateTracker::sceneSize == sizes[i]) MarkChosen(self, SIZE_BUTTONS[i]);
    return window;
}

} // namespace game
