/*
 * Builds a fixed set of rows in Awake and redraws them all from the registry on a refresh, so a
 * refresh without a row template finds no rows and does nothing.
 */
#include "game/multiplayer/LobbyPlayerList.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/LobbyPlayer.h"

namespace game {

void LobbyPlayerList::Awake() {
    if (!rowTemplate) {
        engine::Log::Error("LobbyPlayerList: no row template; the lobby lists no players");
        return;
    }
    for (int i = 0; i < ROW_COUNT; ++i) {
        engine::GameObject& row = engine().Instantiate(rowTemplate);
        row.SetParent(&gameObject(), false);
        // The rows share the list's height, the first at the top.
        auto* box = row.GetComponent<engine::RectBox>();
        if (!box) box = &row.AddComponent<engine::RectBox>();
        // Anchors count upward from 0 at the bottom, hence the subtraction from 1: of four rows,
        // row 0 spans 0.75 to 1 and row 3 spans 0 to 0.25.
        box->anchorMin = {0.0f, 1.0f - float(i + 1) / ROW_COUNT};
        box->anchorMax = {1.0f, 1.0f - float(i) / ROW_COUNT};
        lobbyPlayers.emplace_back(row.GetComponent<LobbyPlayer>());
    }
}

void LobbyPlayerList::Start() {
    updateLobbyPlayerList();
}

void LobbyPlayerList::updateLobbyPlayerList() {
    size_t row = 0;
    for (const CharacterRecord& player : CharacterObjectRegistry::AllPlayersDictionary().Records()) {
        if (row == lobbyPlayers.size()) break;
        if (LobbyPlayer* shown = lobbyPlayers[row++].get()) shown->Show(player->userName, player->color);
    }
    // row now stands just past the last player shown: with two players, rows 2 and 3 are cleared,
    // which also wipes players who have left.
    for (; row < lobbyPlayers.size(); ++row)
        if (LobbyPlayer* empty = lobbyPlayers[row].get()) empty->Clear();
}

} // namespace game
