#pragma once
#include <cstdint>

namespace game {

/// The mode being played. Server and Client are the multiplayer modes, the others single player.
enum class GameMode : int32_t {
    Adventure = 0, ///< timed levels with a target score
    FreeStyle = 1, ///< unlimited shooting with a high score
    Server = 2,    ///< multiplayer, this phone hosts the session
    Client = 3,    ///< multiplayer, this phone joined a session
};

/// True for Server and Client.
constexpr bool IsMultiplayer(GameMode mode) {
    return mode == GameMode::Server || mode == GameMode::Client;
}

} // namespace game
