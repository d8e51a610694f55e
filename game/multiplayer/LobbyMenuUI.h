#pragma once
// The lobby's menu: the host's screen (session code, player list, start) or a joining phone's screen
// (player list), picked when the menu starts.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class LobbyMenuUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> ServerScreen, ClientScreen;

    /// A phone running as client sees ClientScreen; any other sees ServerScreen.
    void Start() override;
};

} // namespace game
