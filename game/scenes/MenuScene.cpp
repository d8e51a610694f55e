/*
 * Builds the main menu scene: a canvas for the menu and its windows, an overlay canvas above it,
 * and the service objects the menu brings along. The window builders return their objects, and
 * BuildMenuScene joins them by writing pointers into MainButtons, SceneListController and
 * MainMenu, so a window has to be built before the field that names it is filled. Most button
 * actions hold engine::Ref handles instead of plain references and skip their step once the target
 * is gone.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/ar/NothcAdapterUpper.h"
#include "game/core/LoadingScreenController.h"
#include "game/core/PlayerPrefsInitializer.h"
#include "game/scenes/ARSystemObjects.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelTableObjects.h"
#include "game/scenes/MenuSceneParts.h"
#include "game/scenes/SceneAudio.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/services/LeaderboardServiceHandler.h"
#include "game/services/LocalNotificationScheduler.h"
#include "game/services/PlayTimeHandler.h"
#include "game/services/RateUsController.h"
#include "game/services/RateUsPanel.h"
#include "game/ui/BackButtonController.h"
#include "game/ui/DialogLook.h"
#include "game/ui/MainButtons.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PlayerXpLabel.h"
#include "game/ui/SceneListController.h"

namespace game {
namespace {

using namespace panels;
using Buttons = engine::Ref<MainButtons>;
using Panel = engine::Ref<engine::GameObject>;

engine::GameObject& MainButtonPanel(engine::Engine& engine, engine::GameObject& canvas, const Buttons& menu,
                                    const engine::Ref<SceneListController>& list, const Panel& options) {
    auto& panel = Child(engine, canvas, "MainButtons", {0.1f, 0.12f}, {0.9f, 0.72f});
    const Panel self(&panel);
    ActionButton(engine, panel, "AdventureButton", "adventure", {0.0f, 0.82f}, {1.0f, 1.0f}, [menu] {
        if (auto* m = menu.get()) m->OpenAdventurePanel();
    });
    // Free Style plays the first level's hoop: straight on to the size choice.
    ActionButton(engine, panel, "FreeStyleButton", "free_style", {0.0f, 0.62f}, {1.0f, 0.8f},
                 [menu, list, self] {
                     // The mode is set before the list is told to load. Each step checks its own
                     // handle, so a missing target skips only that step.
                     if (auto* m = menu.get()) m->SetGameModeFreeStyle();
                     if (auto* p = self.get()) p->SetActive(false);
                     if (auto* l = list.get()) l->Load_Free_Style();
                 });
    ActionButton(engine, panel, "MultiplayerButton", "multiplayer", {0.0f, 0.42f}, {1.0f, 0.6f}, [menu] {
        if (auto* m = menu.get()) m->OpenMultiplayerPanel();
    });
    // Signs in first when needed; the platform then shows its leaderboards (on the desktop, the
    // "Leaderboard" scene).
    ActionButton(engine, panel, "LeaderboardButton", "leaderboard", {0.0f, 0.22f}, {1.0f, 0.4f}, [&engine] {
        // Looked up at the press rather than captured, so the panel doesn't depend on when the
        // handler object is created. With none in the scene the press only logs a warning.
        if (auto* handler = engine.FindObjectOfType<LeaderboardServiceHandler>())
            handler->SignAndShowLeaderboards();
        else
            engine::Log::Warning("No leaderboard handler in the menu");
    });
    ActionButton(engine, panel, "OptionsButton", "options", {0.0f, 0.02f}, {1.0f, 0.2f}, [options] {
        // The main panel is not hidden here, unlike for Free Style; the options window opens while
        // it stays active.
        if (auto* o = options.get()) o->SetActive(true);
    });
    return panel;
}

} // namespace

void BuildMenuScene(engine::Engine& engine) {
    auto& canvas = engine.CreateObject("MenuCanvas");
    canvas.AddComponent<engine::Canvas>();
    // Over the menu's panels: the welcome message and the quit window.
    auto& overlay = engine.CreateObject("MenuOverlayCanvas");
    overlay.AddComponent<engine::Canvas>().sortingOrder = 1;
    // Created empty and hidden this early because the initializer needs its address; its contents
    // follow at the end, once the handle its close button uses exists.
    auto& welcome = engine.CreateObject("WelcomeMessage", &overlay);
    welcome.SetActive(false);
    // Created with the menu so its first-start table is written before anything reads progress.
    auto& initializer = engine.CreateObject("PlayerPrefsInitializer").AddComponent<PlayerPrefsInitializer>();
    initializer.welcomeMessage = &welcome;
    AddLevelDeterminer(engine);
    AddRemoteGameDataUpdater(engine);
    // Here rather than in the intro: the first-start table would overwrite the signed-in player name.
    engine.CreateObject("LeaderboardServiceHandler").AddComponent<LeaderboardServiceHandler>();
    // Every return to the menu replaces the reminders, counted from today; the play-time counter keeps
    // its first instance.
    engine.CreateObject("LocalNotificationScheduler").AddComponent<LocalNotificationScheduler>();
    engine.CreateObject("PlayTimeHandler").AddComponent<PlayTimeHandler>();
    // The welcome message's close button selects the AR platform through the persistent selector.
    AddARSystemObjects(engine);

    auto& controller = engine.CreateObject("MainMenu");
    auto& buttons = controller.AddComponent<MainButtons>();
    const Buttons menu(&buttons);
    auto& levelList = AddLevelListWindow(engine, canvas);
    auto& list = *levelList.GetComponent<SceneListController>();
    auto& options = AddOptionsWindow(engine, canvas);
    auto& mainPanel = MainButtonPanel(engine, canvas, menu, &list, &options);
    // Anchors above 1 place the label over the panel's top edge. The panel spans 0.12 to 0.72 of
    // the canvas height, so 1.04 to 1.12 comes out at about 0.744 to 0.792 of the canvas.
    auto& xp = Label(engine, mainPanel, "XpLabel", {0.1f, 1.04f}, {0.9f, 1.12f}, 52);
    xp.color = {1.0f, 0.82f, 0.3f, 1.0f};
    xp.gameObject().AddComponent<engine::WidgetLook>().icon = "star";
    xp.gameObject().AddComponent<PlayerXpLabel>();
    // The menu's top element: kept below a notch.
    Logo(engine, mainPanel, {0.0f, 1.13f}, {1.0f, 1.42f}).gameObject().AddComponent<NothcAdapterUpper>();
    list.mainMenu = &mainPanel;
    // Takes the level list as the target of its back button, so the list window has to exist
    // already. The main menu's buttons are passed too, which the lobby replaces with null.
    list.sizeWindow = &AddSizeWindow(engine, canvas, &buttons, levelList);

    buttons.mainMenu = &mainPanel;
    buttons.sceneListWindow = &levelList;
    // Finds by name the loading screen that AddSizeWindow has just built, so that call must stay
    // above this line and the object must keep its name.
    auto* loading = canvas.FindChild("LoadingScreen")->GetComponent<LoadingScreenController>();
    buttons.multiplayerMenu = &AddMultiplayerMenu(engine, canvas, buttons, mainPanel, *loading);
    buttons.singleplayerInfo = &InfoPanel(
        engine, canvas, "SingleplayerInfo", "adventure", "single_player_info",
        [menu] {
            if (auto* m = menu.get()) m->CloseSingleInfo();
        },
        "SingleInfoCloseButton");
    // Closing it opens the multiplayer menu, the flag being set by now.
    buttons.multiplayerInfo = &InfoPanel(
        engine, canvas, "MultiplayerInfo", "multiplayer", "multi_player_info",
        [menu] {
            if (auto* m = menu.get()) m->OpenMultiplayerPanel();
        },
        "MultiInfoCloseButton");
    // Sits on the same object as MainButtons and points at the same main panel and level list;
    // replacing either window means updating both components.
    auto& mainMenu = controller.AddComponent<MainMenu>();
    mainMenu.mainMenu = &mainPanel;
    mainMenu.sceneList = &levelList;

    auto& welcomeBox = welcome.AddComponent<engine::RectBox>();
    welcomeBox.anchorMin = {0.06f, 0.25f};
    welcomeBox.anchorMax = {0.94f, 0.75f};
    welcome.AddComponent<engine::Image>().color = DIALOG_COLOR;
    welcome.AddComponent<engine::WidgetLook>().modal = true;
    welcome.AddComponent<engine::ShownOnTop>();
    LocalizedLabel(engine, welcome, "Title", "welcome_title", {0.05f, 0.8f}, {0.95f, 0.95f}, 56);
    LocalizedLabel(engine, welcome, "Text", "welcome_text", {0.05f, 0.3f}, {0.95f, 0.78f}, 40);
    const Panel welcomeRef(&welcome);
    ActionButton(engine, welcome, "WelcomeCloseButton", "close", {0.25f, 0.06f}, {0.75f, 0.24f},
                 [menu, welcomeRef] {
                     // WelcomeClose runs while the window is still active, and the window is
                     // hidden afterwards. The second check stands alone, so the window closes even
                     // if the menu component is gone.
                     if (auto* m = menu.get()) m->WelcomeClose();
                     if (auto* w = welcomeRef.get()) w->SetActive(false);
                 });
    // The controller comes first because the panel builder takes it by reference.
    auto& rateUs = engine.CreateObject("RateUsController").AddComponent<RateUsController>();
    RateUsPanel::Build(engine, canvas, rateUs);
    controller.AddComponent<BackButtonController>().quitWindow = &AddQuitWindow(engine, overlay);
    AddMenuMusic(engine);
    AddClickSounds(engine);
}

} // namespace game
