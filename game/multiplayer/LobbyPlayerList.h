#pragma once
// The lobby's list of players: four rows made from a row template, filled from the player registry in
// its own order. A refresh runs when the list starts, when a player leaves and whenever a player's name
// or colour arrives or changes; players beyond the fourth stay in the registry but get no row.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <vector>

namespace game {

class LobbyPlayer;

class LobbyPlayerList : public engine::Component {
public:
    static constexpr int ROW_COUNT = 4;

    /// Builds one row: a root with a LobbyPlayer whose name text and frame image are set. Set in the scene.
    engine::Template rowTemplate;
    /// The rows, top to bottom, made when the list is created.
    std::vector<engine::Ref<LobbyPlayer>> lobbyPlayers;

    void Awake() override;
    void Start() override;
    /// Row i shows the i-th player of the registry; the rows after the last player are empty.
    void updateLobbyPlayerList();
};

} // namespace game
