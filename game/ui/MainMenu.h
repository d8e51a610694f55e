#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

/// The main menu's start-up: the AR session, which survives scene changes, goes back to the world origin
/// (a multiplayer game may have moved it onto the shared anchor).
class MainMenu : public engine::Component {
public:
    /// The main button panel and the level list window.
    engine::Ref<engine::GameObject> mainMenu, sceneList;

    void Start() override;
};

} // namespace game
