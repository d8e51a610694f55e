#pragma once
#include <cstdint>

namespace game {

/// Step of the intro, placement and multiplayer flow.
enum class GameState : int32_t {
    Navigating = 0,
    SearchingPlane = 1,
    PlacingModel = 2, ///< single-player play continues in this state
    PlayingSingle = 3,
    Client_WaitingServerToHostAnchor = 4,
    Server_HostingCloudAnchor = 5,
    Client_FindingCloudAnchor = 6,
    Server_WaitingClientToFindAnchor = 7,
    Client_WaitingServerToStartMulti = 8,
    Server_WaitingClickToStartMulti = 9,
    PlayingMulti = 10,
};

} // namespace game
