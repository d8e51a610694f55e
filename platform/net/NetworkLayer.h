#pragma once
// The networking layer as game code calls it: an authoritative-server session over a relay. One phone
// hosts (the server); the others join it and talk only to it; the server forwards what the others must
// see. Entities are created from template ids at a pose and owned by their creator; their states
// replicate from the owner; events go to everyone (global, reliable, in order) or to the phones that have
// one entity (unreliable). Results and notices arrive on the main loop through SessionListener and
// EntityBehaviour (see SessionListener.h).
#include "platform/net/NetSchema.h"
#include "platform/net/NetStats.h"
#include "platform/net/NetworkEntity.h"
#include "platform/net/NetworkEvent.h"
#include "platform/net/Transport.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace platform::net {

class SessionListener;

/// The layer's error texts, logged when a call is refused.
inline constexpr const char* ERROR_ENTITY_NOT_ATTACHED =
    "You can not raise events on entities which are not attached";
inline constexpr const char* ERROR_NOT_SERVER = "You are not the server of, you can not raise this event";
/// The argument error of an entity event created without an entity names the argument.
inline constexpr const char* ERROR_NO_ENTITY_ARGUMENT = "Argument error: entity";

class NetworkLayer {
public:
    virtual ~NetworkLayer() = default;

    // --- roles ----------------------------------------------------------------------------------
    /// Starts as the session's server. The port is the transport's business (-1: any); start done follows.
    virtual void StartServer(int port = -1) = 0;
    /// Starts as a client; start done follows, then session list updates.
    virtual void StartClient(int port = -1) = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsServer() const = 0;
    virtual bool IsClient() const = 0;
    /// A client accepted by its host, or a server whose session is listed.
    virtual bool IsConnected() const = 0;
    /// Leaves the session (a host's leaving closes it), detaches every entity and stops.
    virtual void Shutdown() = 0;

    // --- sessions -------------------------------------------------------------------------------
    /// Server: lists the hosted session under this public name; session created follows.
    virtual void SetServerSessionName(const std::string& publicName) = 0;
    /// The hosted or joined session's public name; empty when none.
    virtual const std::string& SessionName() const = 0;
    /// Client: the session the list updates look for, by its public name (the code read off the host's
    /// screen): from now on each update asks the relay for that one session. Without a name there are no
    /// updates; the relay hands no phone the list of every session.
    virtual void SearchSession(const std::string& publicName) = 0;
    /// The sessions of the last list update: the one searched for, or none.
    virtual const std::vector<SessionListing>& SessionList() const = 0;
    /// Client: joins the session; connected, session connect failed or connect refused follows.
    virtual void Connect(const SessionListing& session) = 0;
    /// Server: loads the network scene on every phone, this one included. False (logged) for an index
    /// without a scene or on a client.
    virtual bool LoadScene(int sceneIndex) = 0;
    /// The network scene loaded last on this phone; -1 before any.
    virtual int loadedScene() const = 0;
    /// Client: asked before following a scene load the host orders (the scene a joining phone is
    /// welcomed into too). A declined load is skipped (logged) and the phone stays where it is. Null,
    /// the default, follows every load.
    virtual void SetSceneLoadFilter(std::function<bool(int sceneIndex)> accept) = 0;

    // --- entities -------------------------------------------------------------------------------
    // An entity pointer stays valid until the end of the frame in which the entity detaches (keep the
    // network id across frames and look it up with FindEntity).
    /// Creates the template's object at the pose (world space) on every phone, owned by this one. This
    /// phone's entity, attached at once; null (logged) without a session or for an unknown template.
    virtual NetworkEntity* Instantiate(TemplateId templateId, const glm::vec3& position,
                                       const glm::quat& rotation) = 0;
    /// Owner: detaches the entity on every phone and destroys its objects. Refused (logged) elsewhere.
    virtual void Detach(NetworkEntity& entity) = 0;
    virtual NetworkEntity* FindEntity(NetworkId id) const = 0;
    /// The entity whose object this is (the template's root); null for any other object.
    virtual NetworkEntity* EntityOf(const engine::GameObject& object) const = 0;
    /// Every attached entity, in creation order on this phone.
    virtual std::vector<NetworkEntity*> Entities() const = 0;

    // --- events ---------------------------------------------------------------------------------
    /// A fresh global event of the type from its pool; null (logged with the layer's error) for a
    /// server-only type on a client, an unknown type, or a type that does not allow the global form.
    virtual EventHandle CreateGlobalEvent(int eventType) = 0;
    /// A fresh entity event on the entity; null (logged) without an entity, on one that is not
    /// attached, or for a type that does not allow the entity form.
    virtual EventHandle CreateEntityEvent(int eventType, NetworkEntity* entity) = 0;
    /// Sends the event: global to every phone, this one included; entity to every phone that has the
    /// entity, this one included. The event object goes back to its pool.
    virtual void Send(EventHandle event) = 0;

    /// A listener that is no scene component (a service); it must outlive its registration.
    virtual void AddListener(SessionListener* listener) = 0;
    virtual void RemoveListener(SessionListener* listener) = 0;

    virtual const NetStats& stats() const = 0;
};

} // namespace platform::net
