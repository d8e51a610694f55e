#pragma once
// What the main menu's buttons do: choose the mode and the scene size, open the Adventure level list
// and the multiplayer menu (each after its information panel on the first visit), load the leaderboard
// scene, and close the welcome message, which on the very first start is what starts the AR system.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class MainButtons : public engine::Component {
public:
    /// The main button panel.
    engine::Ref<engine::GameObject> mainMenu;
    /// Shown instead of the level list on the first Adventure visit, and of the multiplayer menu on the
    /// first multiplayer visit.
    engine::Ref<engine::GameObject> singleplayerInfo, multiplayerInfo;
    /// Host or join.
    engine::Ref<engine::GameObject> multiplayerMenu;
    /// The level list window.
    engine::Ref<engine::GameObject> sceneListWindow;

    void SetGameModeAdventure();
    void SetGameModeFreeStyle();
    void SetGameModeServer();
    void SetGameModeClient();
    void OnClickTableSize();
    void OnClickFloorSize();
    void OnClickOutdoorSize();
    /// Adventure: the level list, or the single-player information panel the first time.
    void OpenAdventurePanel();
    /// The multiplayer menu, or its information panel the first time; the mode stays as it is.
    void OpenMultiplayerPanel();
    /// Hides the single-player information panel and opens the Adventure level list.
    void CloseSingleInfo();
    /// Remembers that the welcome message was closed and starts the AR system.
    void WelcomeClose();
};

} // namespace game
