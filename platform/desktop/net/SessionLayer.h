#pragma once
// The networking layer over one Transport. The application makes one per phone and provides it as the
// engine service NetworkLayer; the engine's frame loop drives it: received traffic, notices, events and
// remote state changes are handled at the start of a frame, and at the end of a frame the change
// callbacks run and, on each network tick, owned states and queued messages go out.
//
// Tick rate: 20 Hz by default. A thrown ball is in the air for about a second, so 20 poses per flight
// with the receivers' one-tick blend keeps it smooth, while an idle phone sends nothing at all.
//
// Priorities: every property has the same priority, so states go out in entity creation order, each
// cut to 16 properties and 512 bits per packet (a single larger property, a long text, travels alone);
// the properties that did not fit their state's packet wait for the next tick.
//
// Interpolation: a receiver blends linearly from the shown pose to each received one over one tick
// interval (50 ms), so a pose is shown at most a tick late; a jump beyond the snap distance shows at once.
//
// State delivery: only changed properties travel, in unreliable datagrams that the receiver acks; a
// change not acked within `resendAfterSeconds` goes again with the value current then, so lost packets
// never hold up newer poses and every state still converges to the owner's last values.
#include "platform/net/NetworkLayer.h"
#include "platform/net/SessionListener.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform::net {

struct SessionLayerSettings {
    /// This phone's name as other phones and the session list see it.
    std::string deviceName = "Desktop";
    /// The application's version text, sent at the handshake.
    std::string appVersion;
    /// Network ticks per second.
    double tickRate = 20.0;
    /// A state change not acknowledged after this many seconds is sent again.
    double resendAfterSeconds = 0.35;
    /// A client without a session looks up the session it searches for this often (seconds).
    double sessionListEverySeconds = 1.0;
    /// Phones a hosted session admits, the host included.
    int maxPlayers = 8;
    /// Seeds the process-wide entity counter the first time a layer starts in this process.
    std::uint64_t idSeed = 1;
};

/// Builds this phone's copy of an entity's object at the pose (world space); null when it cannot.
using EntitySpawner =
    std::function<engine::GameObject*(TemplateId, const glm::vec3& position, const glm::quat& rotation)>;

/// Opens a fresh link to the relay; called at each start, so nothing is looked for before multiplayer.
using TransportFactory = std::function<std::unique_ptr<Transport>()>;

/// The two entities were created by the same phone of a session: the ids a phone hands out share their
/// high half. For presentation (whose phone an object is); game logic compares ids only for equality.
bool SameCreator(NetworkId a, NetworkId b);

class SessionLayer final : public NetworkLayer {
public:
    SessionLayer(engine::Engine& engine, TransportFactory transports, const SchemaDesc& schema,
                 EntitySpawner spawner, SessionLayerSettings settings = {});
    ~SessionLayer() override;
    SessionLayer(const SessionLayer&) = delete;
    SessionLayer& operator=(const SessionLayer&) = delete;

    void StartServer(int port = -1) override;
    void StartClient(int port = -1) override;
    bool IsRunning() const override;
    bool IsServer() const override;
    bool IsClient() const override;
    bool IsConnected() const override;
    void Shutdown() override;
    void SetServerSessionName(const std::string& publicName) override;
    const std::string& SessionName() const override;
    void SearchSession(const std::string& publicName) override;
    const std::vector<SessionListing>& SessionList() const override;
    void Connect(const SessionListing& session) override;
    bool LoadScene(int sceneIndex) override;
    int loadedScene() const override;
    void SetSceneLoadFilter(std::function<bool(int sceneIndex)> accept) override;
    NetworkEntity* Instantiate(TemplateId templateId, const glm::vec3& position,
                               const glm::quat& rotation) override;
    void Detach(NetworkEntity& entity) override;
    NetworkEntity* FindEntity(NetworkId id) const override;
    NetworkEntity* EntityOf(const engine::GameObject& object) const override;
    std::vector<NetworkEntity*> Entities() const override;
    EventHandle CreateGlobalEvent(int eventType) override;
    EventHandle CreateEntityEvent(int eventType, NetworkEntity* entity) override;
    void Send(EventHandle event) override;
    const NetStats& stats() const override;

    void AddListener(SessionListener* listener) override;
    void RemoveListener(SessionListener* listener) override;

    /// Frame hooks, called by the engine system the layer installs.
    void BeginFrame();
    void EndFrame();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::net
