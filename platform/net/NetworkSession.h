#pragma once
// The game's view of the networking layer's session: whether one runs, this phone's role, and the
// calls that act on every phone of it. Game code reaches it as engine.Service<platform::NetworkSession>();
// with no service provided, no session runs.
#include <string>

namespace platform {

class NetworkSession {
public:
    virtual ~NetworkSession() = default;
    /// A session is running (hosted or joined).
    virtual bool IsRunning() const = 0;
    /// This phone is the session's server (host).
    virtual bool IsServer() const = 0;
    /// Asks the networking layer to load the scene on every phone of the session.
    virtual void LoadSceneOnAllPhones(const std::string& sceneName) = 0;
    /// Ends the session and the networking layer.
    virtual void Shutdown() = 0;
};

} // namespace platform
