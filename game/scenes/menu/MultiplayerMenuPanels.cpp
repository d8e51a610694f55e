/*
 * Builds the main menu's multiplayer dialog, its QR scanner panel and the SessionConnector object
 * that both drive. The host and join buttons first set the game mode through MainButtons and then
 * start the session on the connector. The connector in turn receives references to the main menu,
 * both multiplayer panels and the loading screen, so it can reach them without searching the
 * scene. Button actions look their targets up through a Ref on each click and do nothing when it
 * yields null.
 */
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/core/LoadingScreenController.h"
#include "game/multiplayer/CameraQRScanner.h"
#include "game/multiplayer/SessionConnector.h"
#include "game/scenes/MenuSceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/ui/MainButtons.h"

namespace game {

using namespace panels;

namespace {

// The scanner panel lets the camera picture show through around its frame.
constexpr engine::Color SCANNER_BACKDROP{0.0f, 0.0f, 0.0f, 0.35f};
constexpr engine::Color VIEWFINDER_COLOR{1.0f, 1.0f, 1.0f, 0.15f};

engine::GameObject& QRScannerMenu(engine::Engine& engine, engine::GameObject& canvas,
                                  const engine::Ref<SessionConnector>& connector) {
    auto& panel = HiddenPanel(engine, canvas, "QRScannerMenu", {0, 0}, {1, 1});
    // The panel is expected to come from HiddenPanel with an Image already on it, since the result
    // is used unchecked; only its colour is replaced here.
    panel.GetComponent<engine::Image>()->color = SCANNER_BACKDROP;
    LocalizedLabel(engine, panel, "Title", "scan_qr_code", {0.05f, 0.84f}, {0.95f, 0.95f}, 48);
    // The frame spans 80% of the width and half of the height, between the retry button, which
    // ends at 0.25, and the title, which starts at 0.84.
    auto& finder = Child(engine, panel, "Viewfinder", {0.1f, 0.3f}, {0.9f, 0.8f});
    finder.AddComponent<engine::Image>().color = VIEWFINDER_COLOR;
    ActionButton(engine, panel, "TryAgainButton", "try_again", {0.1f, 0.14f}, {0.9f, 0.25f}, [connector] {
        if (auto* c = connector.get()) c->TrytoGetQRCode();
    });
    // Leaving goes through the connector instead of just hiding the panel, so closing the scanner
    // stays in the same place as opening it.
    ActionButton(engine, panel, "QRScannerBackButton", "back", {0.3f, 0.03f}, {0.7f, 0.12f}, [connector] {
        if (auto* c = connector.get()) c->OpenQRScanner(false);
    });
    return panel;
}

} // namespace

engine::GameObject& AddMultiplayerMenu(engine::Engine& engine, engine::GameObject& canvas,
                                       MainButtons& buttons, engine::GameObject& mainPanel,
                                       LoadingScreenController& loadingScreen) {
    auto& object = engine.CreateObject("SessionConnector");
    object.AddComponent<engine::AudioSource>();
    auto& connector = object.AddComponent<SessionConnector>();
    connector.qrFoundSound = engine::MakeClip("qrFoundSound", 0.3f);
    connector.joinedSound = engine::MakeClip("joinedSound", 0.6f);
    // The joining phone's camera, whose finished picture the scanner reads.
    connector.camQRScanner = &engine.CreateObject("QRScannerCamera").AddComponent<CameraQRScanner>();

    // The button actions outlive this call, so they capture these Refs by value and check them at
    // click time.
    const engine::Ref<SessionConnector> session(&connector);
    const engine::Ref<MainButtons> menu(&buttons);
    const engine::Ref<engine::GameObject> main(&mainPanel);
    auto& panel = HiddenPanel(engine, canvas, "MultiplayerMenu", {0.1f, 0.25f}, {0.9f, 0.65f});
    DialogTitle(engine, panel, "multiplayer");
    const engine::Ref<engine::GameObject> self(&panel);
    // The mode is set before the session starts, so that code reached from StartServer already
    // runs with the host's mode in place; joining keeps the same order.
    ActionButton(engine, panel, "HostButton", "host_game", {0.05f, 0.6f}, {0.95f, 0.82f}, [menu, session] {
        if (auto* m = menu.get()) m->SetGameModeServer();
        if (auto* c = session.get()) c->StartServer();
    });
    ActionButton(engine, panel, "JoinButton", "join_game", {0.05f, 0.34f}, {0.95f, 0.56f}, [menu, session] {
        if (auto* m = menu.get()) m->SetGameModeClient();
        if (auto* c = session.get()) c->StartClient();
    });
    // The two Refs are checked separately, so a missing main panel does not keep this one from
    // closing.
    ActionButton(engine, panel, "MultiplayerBackButton", "back", {0.25f, 0.06f}, {0.75f, 0.26f},
                 [self, main] {
                     if (auto* p = self.get()) p->SetActive(false);
                     if (auto* m = main.get()) m->SetActive(true);
                 });

    // Linked last, because the connector has to exist before the scanner panel can be built around
    // its Ref.
    connector.MainMenu = &mainPanel;
    connector.MultiPlayerMenu = &panel;
    connector.QRScannerMenu = &QRScannerMenu(engine, canvas, session);
    connector.loadingScreen = &loadingScreen;
    return panel;
}

} // namespace game
