#pragma once
// The host's start button in the lobby: with enough players it opens the level list (in its
// multiplayer form), and it always hides the lobby menu.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class LobbyMenuUI;
class SceneListController;

class Lobby_Server_Joined_Player_Check : public engine::Component {
public:
    /// Players needed besides the host's own record; the host alone may start.
    static constexpr int MIN_Player_to_Play_except_server = 0;

    engine::Ref<LobbyMenuUI> lobbymenu;
    engine::Ref<SceneListController> scenelist;

    void startButton();
};

} // namespace game
