#pragma once
// The objects a running session keeps on a phone, whatever scene it shows: one persistent object
// "NetworkCallbacks" with the game-wide event table (NetworkCallbacks, every phone), the host's own
// listener (ServerCallbacks, the host only) and this watch. The watch removes the object once the
// session has stopped, and when the session ends under a phone that is in the lobby or a game (the host
// gone, the relay gone, the phone removed by the relay) it tells the player and returns to the menu:
// without a session there is nothing to wait for there.
#include "game/multiplayer/NetworkListeners.h"

#include <string>

namespace engine {
class Engine;
}

namespace platform::net {
class NetworkLayer;
}

namespace game {

class SessionWatch : public GlobalEventListener {
public:
    /// Name of the persistent object that carries the session's listeners.
    static constexpr const char* OBJECT_NAME = "NetworkCallbacks";
    /// Localisation key of the message shown when the session ended under the phone.
    static constexpr const char* SESSION_ENDED_KEY = "session_ended";

    /// Creates the session's listener object when it is missing and gives it the host's listener
    /// exactly when this phone is the server. Called each time the layer has started.
    static void Install(engine::Engine& engine, const platform::net::NetworkLayer& layer);

    void Update() override;
    void OnDisconnected(const std::string& reason) override;
};

} // namespace game
