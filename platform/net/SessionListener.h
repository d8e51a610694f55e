#pragma once
// What the layer tells the game, on the main loop. Any active component that implements SessionListener
// hears every session notice and every global event while it lives; a component on an entity's root
// object that implements EntityBehaviour hears that entity's attach, detach and entity events.
#include "platform/net/NetSchema.h"
#include "platform/net/NetworkEvent.h"
#include "platform/net/PropertyValue.h"

#include <string>

namespace platform::net {

class NetworkEntity;

class SessionListener {
public:
    virtual ~SessionListener() = default;
    /// The layer started (as server or client); ok false when it could not.
    virtual void OnStartDone(bool /*ok*/) {}
    /// Server: the session is listed on the relay under its public name.
    virtual void OnSessionCreated(const std::string& /*publicName*/) {}
    virtual void OnSessionListUpdated() {}
    /// Client: joined and accepted by the host. Server: a client was accepted.
    virtual void OnConnected() {}
    virtual void OnDisconnected(const std::string& /*reason*/) {}
    /// No relay answered, or the relay turned this phone away (the reason says which).
    virtual void OnConnectFailed(const std::string& /*reason*/) {}
    /// The relay refused to join the session.
    virtual void OnSessionConnectFailed(const std::string& /*reason*/) {}
    /// The host refused this phone (protocol or schema mismatch).
    virtual void OnConnectRefused(const std::string& /*reason*/) {}
    /// A network scene finished loading on this phone.
    virtual void OnSceneLoadLocalDone(int /*sceneIndex*/, const std::string& /*sceneName*/) {}
    virtual void OnEntityAttached(NetworkEntity& /*entity*/) {}
    virtual void OnEntityDetached(NetworkEntity& /*entity*/) {}
    virtual void OnGlobalEvent(const NetworkEvent& /*event*/) {}
};

class EntityBehaviour {
public:
    virtual ~EntityBehaviour() = default;
    virtual void OnAttached(NetworkEntity& /*entity*/) {}
    virtual void OnDetached(NetworkEntity& /*entity*/) {}
    virtual void OnEntityEvent(const NetworkEvent& /*event*/) {}
    /// On the owner, once per network tick, before the state is sent.
    virtual void SimulateOwner() {}
};

} // namespace platform::net
