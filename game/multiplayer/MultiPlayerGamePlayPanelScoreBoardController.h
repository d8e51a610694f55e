#pragma once
// The live scoreboard of a multiplayer round: one row per player of the registry, re-sorted by score at
// every change with the highest on row 1; a player who leaves is removed and the board built again. The
// initial is drawn in black or white, whichever reads better on the player's colour.
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/MultiplayerGamePlayPanelScoreBoardPlayerBehaviour.h"
#include "game/multiplayer/NetworkListeners.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace game {

/// What each row shows for its player: the name's first character, followed by a digit (1, 2, ... in
/// the records' order) where players share it; nothing for an empty name.
std::vector<std::string> ScoreBoardInitials(const std::vector<CharacterRecord>& records);

class MultiPlayerGamePlayPanelScoreBoardController : public GlobalEventListener {
public:
    using Row = MultiplayerGamePlayPanelScoreBoardPlayerBehaviour;
    /// Room the lists keep for the players of a session.
    static constexpr size_t ROOM_FOR_PLAYERS = 4;

    /// Builds one row; its root carries the row behaviour.
    engine::Template rowTemplate;
    std::vector<engine::Ref<Row>> rowList;
    std::unordered_map<NetworkId, engine::Ref<Row>> rowDictionary;

    MultiPlayerGamePlayPanelScoreBoardController();
    void Start() override;
    /// One row per record in registry order, on rows 1, 2, ...; the rows there were go.
    void ActivateGameplayScoreBoard();
    /// Every row shows its player's score; then the rows re-order.
    void UpdateScoreBoard();
    /// Sorts the scores ascending with a selection sort and puts the highest on row 1.
    void checkPlayerOrder();

    void OnEntityDetached(platform::net::NetworkEntity& entity) override;

private:
    void DestroyRows();
};

} // namespace game
