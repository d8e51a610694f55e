/*
 * Opens the level list if enough players are registered, then hides the lobby menu whatever the
 * count.
 */
#include "game/multiplayer/Lobby_Server_Joined_Player_Check.h"

#include "engine/core/GameObject.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/LobbyMenuUI.h"
#include "game/ui/SceneListController.h"

namespace game {

// With a minimum of 0 the test is size > 0: a single record passes, and an empty registry opens no
// list.
void Lobby_Server_Joined_Player_Check::startButton() {
    // The host's own record counts.
    if (int(CharacterObjectRegistry::AllPlayersDictionary().size()) > MIN_Player_to_Play_except_server)
        if (auto* list = scenelist.get()) list->gameObject().SetActive(true);
    if (auto* menu = lobbymenu.get()) menu->gameObject().SetActive(false);
}

} // namespace game
