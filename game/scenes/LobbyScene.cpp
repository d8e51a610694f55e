#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/ar/ScaledSceneLauncher.h"
#include "game/multiplayer/LobbyController.h"
#include "game/multiplayer/LobbyMenuUI.h"
#include "game/multiplayer/LobbyPlayer.h"
#include "game/multiplayer/LobbyPlayerList.h"
#include "game/multiplayer/Lobby_Server_Joined_Player_Check.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelTableObjects.h"
#include "game/scenes/MenuSceneParts.h"
#include "game/scenes/SceneAudio.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/ui/SceneListController.h"

namespace game {
namespace {

using namespace panels;

constexpr engine::Color BACKDROP{0.06f, 0.07f, 0.12f, 1.0f};
// The inside of a row, within its coloured frame.
constexpr engine::Color ROW_INSIDE{0.1f, 0.11f, 0.17f, 1.0f};

/// One player row: a frame in the player's colour around a dark inside with the name.
engine::Template LobbyRowTemplate(engine::Engine& engine) {
    return {"LobbyPlayerRow", [&engine](engine::GameObject& row) {
                auto& frame = Child(engine, row, "Frame", {0.0f, 0.08f}, {1.0f, 0.92f});
                auto& frameImage = frame.AddComponent<engine::Image>();
                frameImage.raycastTarget = false;
                auto& inside = Child(engine, frame, "Inside", {0.015f, 0.08f}, {0.985f, 0.92f});
                auto& insideImage = inside.AddComponent<engine::Image>();
                insideImage.color = ROW_INSIDE;
                insideImage.raycastTarget = false;
                auto& player = row.AddComponent<LobbyPlayer>();
                player.playerName = &Label(engine, inside, "PlayerName", {0.05f, 0.0f}, {0.95f, 1.0f}, 44);
                player.playerFrameImage = &frameImage;
                player.Clear();
            }};
}

/// The host's screen: the session code at about 80 % of the screen's width, start and exit.
engine::GameObject& ServerScreen(engine::Engine& engine, engine::GameObject& menu, LobbyController& lobby,
                                 Lobby_Server_Joined_Player_Check& start) {
    auto& screen = Child(engine, menu, "ServerScreen", {0.0f, 0.0f}, {1.0f, 1.0f});
    LocalizedLabel(engine, screen, "Title", "lobby_title", {0.05f, 0.935f}, {0.95f, 0.99f}, 60);
    // Square on the portrait canvas (1080 × 2340): 0.8 of its width is 0.369 of its height.
    auto& code = Child(engine, screen, "QRimage", {0.1f, 0.562f}, {0.9f, 0.931f});
    auto& image = code.AddComponent<engine::Image>();
    image.raycastTarget = false;
    lobby.QRimage = &image;
    LocalizedLabel(engine, screen, "ScanHint", "lobby_scan_code", {0.05f, 0.505f}, {0.95f, 0.555f}, 34);
    const engine::Ref<Lobby_Server_Joined_Player_Check> check(&start);
    ActionButton(engine, screen, "LobbyStartButton", "start", {0.1f, 0.1f}, {0.9f, 0.18f}, [check] {
        if (auto* c = check.get()) c->startButton();
    });
    const engine::Ref<LobbyController> controller(&lobby);
    ActionButton(engine, screen, "LobbyExitButton", "exit_lobby", {0.3f, 0.02f}, {0.7f, 0.085f},
                 [controller] {
                     if (auto* c = controller.get()) c->ExitFromLobby();
                 });
    screen.SetActive(false);
    return screen;
}

/// A joining phone's screen: the game's logo, a waiting note above the player list, and exit.
engine::GameObject& ClientScreen(engine::Engine& engine, engine::GameObject& menu, LobbyController& lobby) {
    auto& screen = Child(engine, menu, "ClientScreen", {0.0f, 0.0f}, {1.0f, 1.0f});
    LocalizedLabel(engine, screen, "Title", "lobby_title", {0.05f, 0.935f}, {0.95f, 0.99f}, 60);
    Logo(engine, screen, {0.1f, 0.71f}, {0.9f, 0.87f});
    LocalizedLabel(engine, screen, "WaitingText", "lobby_waiting_host", {0.05f, 0.52f}, {0.95f, 0.64f}, 44);
    const engine::Ref<LobbyController> controller(&lobby);
    ActionButton(engine, screen, "LobbyClientExitButton", "exit_lobby", {0.3f, 0.02f}, {0.7f, 0.085f},
                 [controller] {
                     if (auto* c = controller.get()) c->ExitFromLobby();
                 });
    screen.SetActive(false);
    return screen;
}

} // namespace

void BuildLobbyScene(engine::Engine& engine) {
    auto& canvas = engine.CreateObject("LobbyCanvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::Image>().color = BACKDROP;
    // The host picks the level of the game here; a lobby reached without the menu still has the table.
    AddLevelDeterminer(engine);

    auto& lobby = engine.CreateObject("LobbyController").AddComponent<LobbyController>();
    auto& menuObject = Child(engine, canvas, "LobbyMenu", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto& menu = menuObject.AddComponent<LobbyMenuUI>();
    auto& start = menuObject.AddComponent<Lobby_Server_Joined_Player_Check>();
    menu.ServerScreen = &ServerScreen(engine, menuObject, lobby, start);
    menu.ClientScreen = &ClientScreen(engine, menuObject, lobby);
    lobby.serverScreen = menu.ServerScreen;
    lobby.clientScreen = menu.ClientScreen;
    // Both screens list the players in the same place.
    auto& listObject = Child(engine, menuObject, "LobbyPlayerList", {0.08f, 0.2f}, {0.92f, 0.49f});
    listObject.AddComponent<LobbyPlayerList>().rowTemplate = LobbyRowTemplate(engine);

    auto& levelList = AddLevelListWindow(engine, canvas);
    auto& list = *levelList.GetComponent<SceneListController>();
    list.lobby = &menuObject;
    auto& sizeWindow = AddSizeWindow(engine, canvas, nullptr, levelList);
    list.sizeWindow = &sizeWindow;
    start.lobbymenu = &menu;
    start.scenelist = &list;
    // The size window's loading screen covers the lobby until its screen opens, and again at launch.
    lobby.loadingScreen = sizeWindow.GetComponent<ScaledSceneLauncher>()->loadingScreen;
    AddClickSounds(engine);
}

} // namespace game
