#pragma once
// In the game scene, a player who leaves before the live scoreboard is up (while the hoop is shared,
// before the start) is taken off this phone's registry here: the lobby's handler is gone with the lobby,
// and the scoreboard, which removes the players who leave once it shows, is not listening yet. Left in
// the registry, the player would hold the host's start back for good (their anchor report never comes)
// and keep a row on every scoreboard and results panel. On the host, the start is then offered as soon
// as everyone still there has found the hoop.
#include "game/multiplayer/NetworkListeners.h"

namespace game {

class LeavingPlayerWatch : public GlobalEventListener {
public:
    void OnEntityDetached(platform::net::NetworkEntity& entity) override;
};

} // namespace game
