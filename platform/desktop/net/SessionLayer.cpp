/*
 * Keeps entities, events and scene loads in step between one host and its clients over a
 * Transport. BeginFrame polls the link, handles what came, delivers local events and blends poses;
 * EndFrame drops entities whose object is gone, runs callbacks and, when one is due, a Tick, which
 * turns changed properties into masks per PeerLink and flushes them. Creations, destructions, the
 * handshake, scene loads and global events travel reliably; states, entity events and
 * acknowledgements do not, and lost states are sent again with current values. Nothing but the
 * handshake passes before Hello and Welcome, and entity changes from clients reach the others
 * through the host.
 */
#include "platform/desktop/net/SessionLayer.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "platform/desktop/net/wire/PacketCodec.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace platform::net {
namespace {

using wire::Message;

// Entity ids: the creating phone's relay peer id in the high half (the host checks it, so no phone can
// hand out another's ids) and a process-wide counter in the low half, seeded once, so an id is never
// reused within the process and two sessions of one process never share one. The high half is mixed
// with the session's name (IdPrefix): two games started with the same seed (two windows on one
// machine) count alike, and every host is peer 0, so without it a host would hand out in a later
// session the ids another host used in an earlier one, which a phone that played in both still knows
// (its player registry keeps its own and the server's id).
std::uint32_t NextEntityCounter(std::uint64_t seed) {
    static std::atomic<std::uint32_t> counter{0};
    static std::atomic<bool> seeded{false};
    bool expected = false;
    // The exchange succeeds for one call in the process, so only the first seed counts; later
    // sessions go on counting from where the last one stopped. The shift leaves 24 bits: seed 1
    // gives 0x9E3779, so counting starts at 10368890.
    if (seeded.compare_exchange_strong(expected, true))
        counter.store(std::uint32_t((seed * 0x9E3779B97F4A7C15ull) >> 40) + 1); // leaves room below 2^32
    std::uint32_t n = counter.fetch_add(1);
    // After 2^32 numbers the counter wraps to 0, which is skipped, so the low half of an id is not
    // zero.
    if (n == 0) n = counter.fetch_add(1);
    return n;
}

/// The high half of the ids a phone of the session creates: its peer id mixed with an FNV-1a hash of
/// the session's public name (distinct peers of one session keep distinct halves).
NetworkId IdPrefix(PeerId peer, const std::string& sessionName) {
    std::uint32_t hash = 2166136261u;
    // Each char is hashed as an unsigned byte, so phones whose plain char is signed and phones
    // where it is not agree on the hash. The host compares its own result with the ids a client
    // sends.
    for (const char c : sessionName)
        hash = (hash ^ std::uint8_t(c)) * 16777619u;
    // The cast comes before the shift, so the shift happens in NetworkId's width and leaves the
    // low 32 bits zero for the counter that Instantiate ors in.
    return NetworkId(peer ^ hash) << 32;
}

std::string IdText(NetworkId id) {
    return std::to_string(id);
}

// Drives the layer from the frame loop.
class LayerSystem final : public engine::EngineSystem {
public:
    explicit LayerSystem(engine::Engine&) {}
    void BeginFrame() override {
        // By index: a SessionLayer constructed from a callback inside this loop appends itself to
        // layers, which may move the vector's storage.
        for (size_t i = 0; i < layers.size(); ++i)
            layers[i]->BeginFrame();
    }
    void EndFrame() override {
        for (size_t i = 0; i < layers.size(); ++i)
            layers[i]->EndFrame();
    }
    // Not owned: a layer adds itself in its constructor and erases itself in its destructor.
    std::vector<SessionLayer*> layers;
};

} // namespace

class Entity;

// The state and protocol logic behind SessionLayer, shared by both roles. On the host, links has
// an entry per phone under its relay peer id; on a client the one entry in use is HOST_PEER, so
// the same Tick and Flush serve both.
struct SessionLayer::Impl {
    // None is the state before a start and also the one a failed or lost relay link falls back to,
    // so IsRunning can turn false without a Shutdown.
    enum class Role { None, Server, Client };

    // The states one unacknowledged datagram carried. Parts hold entity ids and property masks,
    // not values, so a resend reads whatever the values are by then.
    struct InFlight {
        double sentAt = 0;
        std::vector<std::pair<NetworkId, std::uint32_t>> parts;
    };

    // A state waiting for its entity. The sequence is kept because ApplyRemote still has to order
    // it against newer updates; the arrival time lets KeepEarly expire it.
    struct EarlyState {
        wire::StateUpdate update;
        std::uint32_t sequence = 0;
        double arrivedAt = 0;
    };

    // What this phone owes one other phone (the host keeps one per client; a client one for the host).
    struct PeerLink {
        // A client's link to the host keeps this default; the host fills in the client's id on
        // PeerJoined.
        PeerId peer = HOST_PEER;
        bool accepted = false; // host: the client passed the handshake; client: the host welcomed us
        // Starts at 1 because 0 marks a reliable datagram, which skips both the duplicate check
        // and the ordering in ApplyRemote.
        std::uint32_t nextSequence = 1;
        // Bit i stands for property i, so a state may have at most 32 properties. Values are read
        // only in Flush, so several changes between two ticks cost one send.
        std::unordered_map<NetworkId, std::uint32_t> pending; // properties owed, per entity
        // Keyed by datagram sequence. An entry leaves when its Ack arrives or when Tick finds it
        // too old and owes its parts again.
        std::map<std::uint32_t, InFlight> inFlight;
        // Sequences of received state datagrams, confirmed to this phone by the next Flush once
        // the link is accepted.
        std::vector<std::uint32_t> acks;
        std::vector<Message> reliable;
        // Entity events waiting for the next Flush. They are not tracked in flight, so a lost one
        // is not sent again.
        std::vector<Message> unreliable;
        // Filled when a creation is queued, not when it arrives. On the host it decides which
        // clients get an entity's states, events and destruction.
        std::unordered_set<NetworkId> known; // host: entities this client has
        // States from this phone that overtook their entity's creation, applied when it arrives. They
        // stay unacknowledged, so a resend still brings what is dropped here (too many, or too old).
        std::vector<EarlyState> early;
        // Unreliable datagrams received: the newest sequence and a bit per each of the 64 before it.
        std::uint32_t newestReceived = 0;
        std::uint64_t receivedBits = 0;

        // False for a datagram seen before, or too old to tell (more than 64 behind the newest).
        bool FirstArrival(std::uint32_t sequence) {
            // With newest 10 and only bit 0 set, sequence 13 shifts by 3 and leaves binary 1001. A
            // late 11 is 2 behind, finds bit 2 clear, sets it to give 1101 and passes; a second 11
            // finds the bit set and is refused.
            if (sequence > newestReceived) {
                const std::uint32_t shift = sequence - newestReceived;
                // Shifting a 64-bit value by 64 or more is undefined in C++, so a jump that large
                // clears the history by hand.
                receivedBits = shift >= 64 ? 0 : receivedBits << shift;
                receivedBits |= 1; // bit 0: the newest itself
                newestReceived = sequence;
                return true;
            }
            const std::uint32_t behind = newestReceived - sequence;
            // The range test must come first, since it keeps the shift below 64.
            if (behind >= 64 || (receivedBits >> behind) & 1u) return false;
            receivedBits |= std::uint64_t(1) << behind;
            return true;
        }
    };

    Impl(SessionLayer& self, engine::Engine& engine, TransportFactory transports, const SchemaDesc& schema,
         EntitySpawner spawner, SessionLayerSettings settings)
        : self(self), engine(engine), transports(std::move(transports)), schema(schema),
          spawner(std::move(spawner)), settings(std::move(settings)), schemaHash(schema.Hash()) {}

    SessionLayer& self;
    engine::Engine& engine;
    TransportFactory transports;
    std::unique_ptr<Transport> transport; // the link of the current start; null while stopped
    // Held by reference, and entities and events keep pointers into it, so the caller's schema
    // must outlive this layer.
    const SchemaDesc& schema;
    EntitySpawner spawner;
    SessionLayerSettings settings;
    std::uint64_t schemaHash;

    Role role = Role::None;
    bool relayUp = false;
    // On the host, the relay has listed the session; on a client, the host's Welcome has come.
    bool connected = false;
    // HOST_PEER until SessionJoined brings a client its own id. Spawn compares owners with it to
    // decide which entities this phone may write.
    PeerId selfPeer = HOST_PEER;
    // Also feeds IdPrefix, so host and clients must hold exactly the same text or the host refuses
    // the clients' entity ids.
    std::string sessionName;
    std::string refusal; // client: why the host refused this phone, until its kick arrives
    std::vector<SessionListing> sessions;
    std::string searchedSession; // client: the name each list update looks up
    // Both this and nextTick are game time as given by Now().
    double nextListRequest = 0;
    double nextTick = 0;
    // An index into schema.scenes, or -1 before any network load. Stop leaves it alone, so a
    // client already in the host's scene is not made to load it again when welcomed.
    int loadedScene = -1;
    // The ordered load the engine has not yet reported as done, or -1. While it is set on a
    // client, creations and most other messages go to the backlog.
    int pendingScene = -1;
    std::function<bool(int)> sceneLoadFilter; // client: which of the host's loads this phone follows
    engine::Connection sceneLoadedConnection;
    // A std::map, so a PeerLink reference stays valid while links of other phones are added or
    // erased.
    std::map<PeerId, PeerLink> links;
    // Client: traffic that arrived while a network scene loads waits for it, so the objects it creates
    // are not swept away by the load; each message keeps the sequence of its datagram.
    std::vector<std::pair<Message, std::uint32_t>> backlog;
    // In creation order, which is the order Flush sends states in and a newly accepted client gets
    // its creations in.
    std::vector<std::unique_ptr<Entity>> entities;
    std::vector<std::unique_ptr<Entity>> detached; // back to their pools at the end of the frame
    std::map<int, std::vector<std::unique_ptr<Entity>>> entityPools; // by state type number
    std::vector<EventHandle> localEvents; // this phone's own events, handed out next frame
    // The pooled events are owned through these raw pointers: Recycle puts one back when its
    // handle goes, and the layer's destructor deletes them.
    std::map<int, std::vector<NetworkEvent*>> eventPools;
    // Not owned, and called besides the SessionListener objects that Notify finds in the engine.
    std::vector<SessionListener*> listeners;
    std::set<PeerId> offenders; // phones already named in the log
    NetStats stats;
    // A member so that its capacity is kept from one poll to the next.
    std::vector<TransportEvent> polled;

    // --- helpers -----------------------------------------------------------------------------------
    double Now() const { return engine.time().time; }
    bool IsServer() const { return role == Role::Server; }
    bool IsClient() const { return role == Role::Client; }
    Entity* Find(NetworkId id) const;
    template <class F> void Notify(F&& f);
    void NotifyAttached(Entity& entity);
    void LogOffender(PeerId peer, const std::string& what);

    void Start(Role newRole);
    void Stop();
    void DetachAll();
    void DetachEntity(Entity& entity, bool announce);
    Entity* Spawn(NetworkId id, PeerId owner, TemplateId templateId, const glm::vec3& position,
                  const glm::quat& rotation);
    void SendCreate(PeerLink& link, Entity& entity);
    void BeginLoad(int sceneIndex);
    /// Client: loads the scene the host ordered, unless the filter declines it.
    void FollowHostLoad(int sceneIndex);
    void OnSceneLoaded(const std::string& name);

    void HandleTransport(TransportEvent& event);
    void HandleDatagram(PeerId from, Delivery delivery, const std::vector<std::uint8_t>& bytes);
    void HandleOnHost(PeerLink& link, Message& message, std::uint32_t sequence);
    void HandleOnClient(Message& message, std::uint32_t sequence);
    void DeliverEvent(NetworkEvent& event);
    // The event a message carries, handed to its listeners on this phone.
    void DeliverMessage(wire::EventMessage& message, EventForm form);
    static void ApplyUpdate(Entity& entity, wire::StateUpdate& update, std::uint32_t sequence);
    void KeepEarly(PeerLink& link, wire::StateUpdate& update, std::uint32_t sequence);
    /// The kept states of a just created entity, through the handler of the phone they came from.
    void ApplyEarly(PeerLink& link, NetworkId id);
    void ForwardEvent(const wire::EventMessage& message, bool entityForm, PeerId except);

    void Tick();
    void Flush(PeerLink& link);
    void SendDatagrams(PeerLink& link, Delivery delivery, std::vector<Message>& messages,
                       std::vector<std::vector<std::pair<NetworkId, std::uint32_t>>>* parts);
    EventHandle NewEvent(const EventDesc& desc);
    static void Recycle(void* impl, NetworkEvent* event);
};

// One entity on this phone.
class Entity final : public NetworkEntity {
public:
    // desc_ is a reference bound for the object's whole life and Reuse cannot change it, which is
    // why the pools are kept by state type number.
    Entity(NetworkId id, PeerId owner, bool own, const TemplateDesc& tpl, const StateDesc& state)
        : id_(id), owner_(owner), own_(own), template_(&tpl), desc_(state), values_(state.properties),
          lastApplied_(state.properties.size(), 0) {}

    // Taken again from its state type's pool: a fresh entity of that state.
    void Reuse(NetworkId id, PeerId owner, bool own, const TemplateDesc& tpl) {
        // Each member except desc_ is set back here. A new member needs its line too, or it
        // carries over from the entity's former life.
        id_ = id;
        owner_ = owner;
        own_ = own;
        template_ = &tpl;
        attached_ = true;
        warnedWrite_ = false;
        values_ = StateValues(desc_.properties);
        // Sequences left from the former life could be higher than those now arriving, and
        // ApplyRemote would then ignore fresh states.
        std::fill(lastApplied_.begin(), lastApplied_.end(), 0u);
        object_.reset();
        callbacks_.clear();
        binding_ = Binding{};
    }

    NetworkId networkId() const override { return id_; }
    TemplateId templateId() const override { return template_->id; }
    bool IsOwner() const override { return own_; }
    bool IsAttached() const override { return attached_; }
    engine::GameObject* gameObject() const override { return object_.get(); }
    const StateDesc& stateDesc() const override { return desc_; }
    const StateValues& state() const override { return values_; }

    // Refuses a bad index and any write by a phone that is not the owner. An accepted change is
    // not sent from here: the next Tick picks it up from the values' change mask.
    bool SetProperty(int index, PropertyValue value) override {
        if (index < 0 || index >= values_.size()) return false;
        if (!own_) {
            // One error per entity life, since a script may try the same write each frame.
            if (!warnedWrite_)
                engine::Log::Error("Entity " + IdText(id_) + " (" + desc_.name +
                                   ") belongs to another phone; its " + desc_.properties[size_t(index)].name +
                                   " is not written here");
            warnedWrite_ = true;
            return false;
        }
        return values_.Set(index, std::move(value));
    }

    // The callback does not run here or inside the write that changes the property; RunCallbacks
    // calls it from EndFrame.
    bool AddCallback(std::string_view property, std::function<void()> callback) override {
        const int index = values_.IndexOf(property);
        if (index < 0) {
            engine::Log::Error("State " + desc_.name + " has no property " + std::string(property));
            return false;
        }
        callbacks_.push_back({index, std::move(callback)});
        return true;
    }

    bool BindTransform(std::string_view property, engine::GameObject& object) override {
        const int index = values_.IndexOf(property);
        if (index < 0 || desc_.properties[size_t(index)].kind != PropertyKind::Transform) {
            engine::Log::Error("State " + desc_.name + " has no transform " + std::string(property));
            return false;
        }
        // A second call does not bind again. It returns true for the same property, but the object
        // given first stays bound even if another one is passed.
        if (binding_.index >= 0) return binding_.index == index; // bound once, when the entity attaches
        binding_.index = index;
        binding_.object = &object;
        // For the owner the object is the source and fills the property. Elsewhere the property is
        // the source, and the object jumps to it with no blend.
        if (own_)
            CopyPoseIn();
        else
            ApplyPose(values_.GetAs<PoseValue>(index), true);
        return true;
    }

    // --- for the layer ---------------------------------------------------------------------------
    PeerId owner() const { return owner_; }
    StateValues& values() { return values_; }
    void SetObject(engine::GameObject* object) { object_ = object; }
    void MarkDetached() { attached_ = false; }

    // Owner, each tick: the bound object's local pose into the property.
    void CopyPoseIn() {
        engine::GameObject* object = binding_.object.get();
        // Unbound, or with its object gone, the property keeps the last pose it had.
        if (binding_.index < 0 || !object) return;
        values_.Set(binding_.index,
                    PoseValue{object->transform().localPosition, object->transform().localRotation});
    }

    // A received value; applied only when newer than the last one applied to that property.
    void ApplyRemote(int index, PropertyValue value, std::uint32_t sequence) {
        // Ordered per property, not per entity, because a datagram may carry only some of them. If
        // sequence 8 brought property 0 and a late 7 brings properties 0 and 1, only property 1 is
        // taken from it.
        if (sequence != 0 && sequence <= lastApplied_[size_t(index)]) return;
        lastApplied_[size_t(index)] = sequence;
        if (values_.Set(index, std::move(value)) && index == binding_.index)
            ApplyPose(values_.GetAs<PoseValue>(index), false);
    }

    // Non-owners, every frame: blend toward the last received pose over one tick interval.
    void Smooth(float dt, double tickRate) {
        engine::GameObject* object = binding_.object.get();
        // t at 1 means no blend is running, so the object's transform is then left alone.
        if (own_ || !object || binding_.t >= 1.0f) return;
        // Progress is measured in ticks: at 20 ticks a second and 60 frames a second each frame
        // adds a third, so a pose is reached in about three frames, when the next one is due.
        binding_.t = std::min(1.0f, binding_.t + float(dt * tickRate));
        engine::Transform& t = object->transform();
        t.localPosition = glm::mix(binding_.from.position, binding_.target.position, binding_.t);
        t.localRotation = glm::slerp(binding_.from.rotation, binding_.target.rotation, binding_.t);
    }

    void RunCallbacks() {
        // The mask is taken before any callback runs, so a property written by a callback is
        // reported in the next frame and cannot loop here.
        const std::uint32_t changed = values_.TakeUnnotified();
        if (!changed) return;
        // By index: a callback may register another.
        for (size_t i = 0; i < callbacks_.size(); ++i)
            if ((changed >> callbacks_[i].index) & 1u) {
                // A copy, because a callback that registers another may reallocate callbacks_ and
                // destroy the function object while it runs.
                auto callback = callbacks_[i].callback;
                callback();
            }
    }

private:
    void ApplyPose(const PoseValue& received, bool immediately) {
        engine::GameObject* object = binding_.object.get();
        if (!object) return;
        PoseValue pose = received;
        // Rotations are made unit length before they are stored or given to slerp; one with no
        // length at all becomes the identity.
        if (glm::length(pose.rotation) > 0.0f)
            pose.rotation = glm::normalize(pose.rotation);
        else
            pose.rotation = glm::quat(1, 0, 0, 0);
        engine::Transform& t = object->transform();
        const PropertyDesc& desc = desc_.properties[size_t(binding_.index)];
        // Three cases jump: a property without smoothing, the first pose after binding, and a gap
        // beyond snapDistance. With a snapDistance of 2, a pose 3 units away is taken at once and
        // one 1 unit away is blended.
        const bool snap = desc.smoothing == Smoothing::None || immediately ||
                          glm::distance(t.localPosition, pose.position) > desc.snapDistance;
        if (snap) {
            t.localPosition = pose.position;
            t.localRotation = pose.rotation;
            // Also ends a blend in progress, which would otherwise pull the object back toward its
            // old target in the next Smooth.
            binding_.t = 1.0f;
            return;
        }
        // Starts from where the object is now, even halfway through an earlier blend, so a new
        // pose causes no step back.
        binding_.from = PoseValue{t.localPosition, t.localRotation};
        binding_.target = pose;
        binding_.t = 0.0f;
    }

    struct Callback {
        int index;
        std::function<void()> callback;
    };
    // The one transform property that drives, or is driven by, an object. Index -1 means unbound;
    // from and target count only while t is below 1.
    struct Binding {
        int index = -1;
        engine::Ref<engine::GameObject> object;
        PoseValue from, target;
        float t = 1.0f;
    };

    NetworkId id_;
    PeerId owner_;
    bool own_;
    bool attached_ = true;
    bool warnedWrite_ = false;
    const TemplateDesc* template_;
    const StateDesc& desc_;
    StateValues values_;
    // Per property, the datagram sequence of the last update applied, 0 for none yet.
    std::vector<std::uint32_t> lastApplied_;
    // A Ref gives null once the object has been destroyed, and EndFrame uses that to notice an
    // owned entity that has lost its object.
    engine::Ref<engine::GameObject> object_;
    std::vector<Callback> callbacks_;
    Binding binding_;
};

// --- Impl ------------------------------------------------------------------------------------------

Entity* SessionLayer::Impl::Find(NetworkId id) const {
    // A linear search over live entities. A detached one is not found, even though its object
    // stays valid until the end of the frame.
    for (const auto& e : entities)
        if (e->networkId() == id) return e.get();
    return nullptr;
}

template <class F> void SessionLayer::Impl::Notify(F&& f) {
    // A copy, so a listener may add or remove listeners while it is called. One that is both
    // registered and found in the engine is called once.
    std::vector<SessionListener*> all = listeners;
    for (SessionListener* l : engine.FindObjectsOfType<SessionListener>())
        if (std::find(all.begin(), all.end(), l) == all.end()) all.push_back(l);
    for (SessionListener* l : all)
        f(*l);
}

void SessionLayer::Impl::NotifyAttached(Entity& entity) {
    // Behaviours on the object hear of the attachment before the listeners do, so a listener meets
    // an entity its own scripts have already set up.
    if (engine::GameObject* object = entity.gameObject())
        for (EntityBehaviour* b : object->GetComponents<EntityBehaviour>())
            b->OnAttached(entity);
    Notify([&](SessionListener& l) { l.OnEntityAttached(entity); });
}

void SessionLayer::Impl::LogOffender(PeerId peer, const std::string& what) {
    // The set remembers each named peer, so a phone that keeps offending fills the counters but
    // not the log.
    if (!offenders.insert(peer).second) return;
    engine::Log::Warning("Phone " + std::to_string(peer) + " " + what +
                         "; every offending packet from it is dropped and counted");
}

void SessionLayer::Impl::Start(Role newRole) {
    if (role != Role::None) Stop();
    role = newRole;
    connected = false;
    // Until a join assigns another id. A host keeps this one, since it is the peer HOST_PEER
    // itself.
    selfPeer = HOST_PEER;
    searchedSession.clear();
    // Called for its seeding alone; the number drawn here is thrown away.
    NextEntityCounter(settings.idSeed);
    transport = transports ? transports() : nullptr;
    if (!transport) {
        engine::Log::Error("No link to a relay to start the network session on");
        // The role is None again before listeners hear of the failure, so one of them may start
        // anew from its callback.
        role = Role::None;
        Notify([](SessionListener& l) { l.OnStartDone(false); });
        return;
    }
    // Returns without an answer. RelayConnected or RelayConnectFailed comes through a later Poll,
    // and until the first of these no session can be named or joined.
    transport->ConnectRelay();
}

void SessionLayer::Impl::Stop() {
    if (role == Role::None) return;
    // The link is left first, so the entities below are detached without messages. When the host
    // sees PeerLeft for a phone, it removes that phone's entities itself.
    if (transport) transport->Leave();
    transport.reset();
    // Runs while the role is still set, so detach callbacks can still ask whether they are on the
    // server or a client.
    DetachAll();
    role = Role::None;
    relayUp = connected = false;
    sessionName.clear();
    sessions.clear();
    links.clear();
    backlog.clear();
    pendingScene = -1;
}

void SessionLayer::Impl::DetachAll() {
    // The last entity is looked up anew on each pass and leaves the vector before its callbacks
    // run, so a callback that detaches others does not upset the loop.
    while (!entities.empty())
        DetachEntity(*entities.back(), false);
}

void SessionLayer::Impl::DetachEntity(Entity& entity, bool announce) {
    auto it = std::find_if(entities.begin(), entities.end(), [&](auto& e) { return e.get() == &entity; });
    // An entity already detached, for example by a callback running inside its own detachment, is
    // left as it is.
    if (it == entities.end()) return;
    // Taken out of entities before any callback, so Find no longer gives it, while this pointer
    // keeps it alive for the callbacks.
    std::unique_ptr<Entity> owned = std::move(*it);
    entities.erase(it);
    owned->MarkDetached();
    const NetworkId id = owned->networkId();
    if (announce)
        for (auto& [peer, link] : links) {
            // The host tells only clients that have the entity; a client's one link goes to the
            // host, which passes the news on.
            if (!link.accepted || (IsServer() && !link.known.contains(id))) continue;
            link.known.erase(id);
            // Forgetting what was owed keeps further states of this entity from following its
            // destruction. Parts still in flight fall away in Tick, where Find fails for them.
            link.pending.erase(id);
            link.reliable.push_back(wire::EntityDestroy{id});
        }
    if (engine::GameObject* object = owned->gameObject())
        for (EntityBehaviour* b : object->GetComponents<EntityBehaviour>())
            b->OnDetached(*owned);
    Notify([&](SessionListener& l) { l.OnEntityDetached(*owned); });
    // Asked for again, because a callback above may have destroyed the object already.
    if (engine::GameObject* object = owned->gameObject()) engine.Destroy(object);
    // Kept whole until EndFrame, so pointers to the entity taken earlier in the frame still point
    // to an object that answers IsAttached with false.
    detached.push_back(std::move(owned));
}

Entity* SessionLayer::Impl::Spawn(NetworkId id, PeerId owner, TemplateId templateId,
                                  const glm::vec3& position, const glm::quat& rotation) {
    // Serves both this phone's creations and those received. Each failure returns before anything
    // is registered, so the caller has nothing to undo.
    const TemplateDesc* tpl = schema.Template(templateId);
    const StateDesc* state = tpl ? schema.State(tpl->stateTypeNumber) : nullptr;
    if (!state) {
        engine::Log::Error("No entity template with id " + std::to_string(templateId));
        return nullptr;
    }
    engine::GameObject* object = spawner ? spawner(templateId, position, rotation) : nullptr;
    if (!object) {
        engine::Log::Error("The entity template " + tpl->name + " could not be built");
        return nullptr;
    }
    const bool own = owner == selfPeer;
    std::vector<std::unique_ptr<Entity>>& pool = entityPools[state->typeNumber];
    std::unique_ptr<Entity> entity;
    if (pool.empty()) {
        entity = std::make_unique<Entity>(id, owner, own, *tpl, *state);
    } else {
        entity = std::move(pool.back());
        pool.pop_back();
        // A pooled entity has the right StateDesc because it came from the pool of the same type
        // number.
        entity->Reuse(id, owner, own, *tpl);
    }
    entity->SetObject(object);
    // The pose at creation travelled at full precision; transform properties start from it.
    for (int i = 0; i < entity->values().size(); ++i)
        if (state->properties[size_t(i)].kind == PropertyKind::Transform)
            entity->values().Set(
                i, PoseValue{object->transform().localPosition, object->transform().localRotation});
    // The starting poses count neither as changes to send nor as news for callbacks, since the
    // creation message carries the pose.
    entity->values().TakeChanged();
    entity->values().TakeUnnotified();
    // The reference survives the move and any growth of the vector, which holds pointers and not
    // the entities themselves.
    Entity& ref = *entity;
    entities.push_back(std::move(entity));
    return &ref;
}

void SessionLayer::Impl::SendCreate(PeerLink& link, Entity& entity) {
    // If the object is already gone, the creation still goes out, with the origin and no rotation.
    engine::GameObject* object = entity.gameObject();
    wire::EntityCreate create{entity.networkId(), entity.owner(), entity.templateId(), glm::vec3(0.0f),
                              glm::quat(1, 0, 0, 0)};
    if (object) {
        create.position = object->transform().position();
        create.rotation = object->transform().rotation();
    }
    link.reliable.push_back(create);
    // The receiver is taken to have the entity from now on. States may therefore overtake the
    // creation, and KeepEarly on the other side holds them.
    link.known.insert(entity.networkId());
    // Whatever differs from the defaults follows as state, within the per-packet limits.
    if (const std::uint32_t mask = entity.state().NonDefaultMask()) link.pending[entity.networkId()] |= mask;
}

void SessionLayer::Impl::BeginLoad(int sceneIndex) {
    // Set before the call, so that OnSceneLoaded recognises the load even if the engine reports it
    // from inside LoadScene.
    pendingScene = sceneIndex;
    engine.LoadScene(schema.scenes[size_t(sceneIndex)]);
}

void SessionLayer::Impl::FollowHostLoad(int sceneIndex) {
    // A declined load leaves pendingScene alone, so traffic keeps being handled at once and
    // loadedScene still names this phone's own last network scene.
    if (sceneLoadFilter && !sceneLoadFilter(sceneIndex)) {
        engine::Log::Info("The host's load of the scene '" + schema.scenes[size_t(sceneIndex)] +
                          "' is not followed on this phone");
        return;
    }
    BeginLoad(sceneIndex);
}

void SessionLayer::Impl::OnSceneLoaded(const std::string& name) {
    // Other loads of the game, and one replaced by a newer order for a different scene, do not
    // match and are ignored. The test for a negative index protects the look-up after it.
    if (pendingScene < 0 || schema.scenes[size_t(pendingScene)] != name) return;
    // Clearing pendingScene is what lets the next BeginFrame replay the backlog.
    loadedScene = std::exchange(pendingScene, -1);
    Notify([&](SessionListener& l) { l.OnSceneLoadLocalDone(loadedScene, name); });
}

// --- receiving ---------------------------------------------------------------------------------------

void SessionLayer::Impl::HandleTransport(TransportEvent& event) {
    switch (event.kind) {
    case TransportEventKind::RelayConnected:
        relayUp = true;
        // Makes a waiting search due in this same BeginFrame, which checks it after handling
        // events.
        nextListRequest = Now();
        Notify([](SessionListener& l) { l.OnStartDone(true); });
        break;
    case TransportEventKind::RelayConnectFailed:
        // The reason says whether no relay answered or one turned this phone away (full, too many...).
        engine::Log::Warning("Could not connect to the relay: " + event.reason);
        role = Role::None;
        Notify([&](SessionListener& l) { l.OnConnectFailed(event.reason); });
        break;
    case TransportEventKind::RelayLost:
        engine::Log::Warning("The link to the relay dropped: " + event.reason);
        // Detached without messages, as there is no link left to carry them, and before the role
        // falls back to None.
        DetachAll();
        role = Role::None;
        relayUp = connected = false;
        links.clear();
        Notify([&](SessionListener& l) { l.OnDisconnected(event.reason); });
        break;
    case TransportEventKind::SessionCreated:
        // Only from here on may the host create entities, although it has been running since
        // Start.
        connected = true;
        Notify([&](SessionListener& l) { l.OnSessionCreated(sessionName); });
        break;
    case TransportEventKind::SessionCreateFailed:
        engine::Log::Warning("The relay did not list the session: " + event.reason);
        // The role and relay link stay, so the listener may try again with another name through
        // SetServerSessionName.
        Notify([&](SessionListener& l) { l.OnSessionConnectFailed(event.reason); });
        break;
    case TransportEventKind::SessionList:
        sessions = std::move(event.sessions);
        Notify([](SessionListener& l) { l.OnSessionListUpdated(); });
        break;
    case TransportEventKind::SessionJoined: {
        // Must be known before any entity is created, since ids and ownership both come from it.
        selfPeer = event.peer;
        PeerLink& host = links[HOST_PEER];
        // A fresh link, so no sequences, acknowledgements or masks of an earlier join carry over.
        // The host likewise makes a new link on PeerJoined, and both sides number from 1.
        host = PeerLink{};
        host.reliable.push_back(wire::Hello{wire::PROTOCOL_VERSION, schemaHash,
                                            AsciiText(settings.deviceName, wire::MAX_NAME_BYTES),
                                            AsciiText(settings.appVersion, wire::MAX_NAME_BYTES)});
        // Sent now and not with the next tick. The link is not accepted yet, so Flush sends the
        // reliable queue and stops there.
        Flush(host);
        break;
    }
    case TransportEventKind::SessionJoinFailed:
        engine::Log::Warning("Could not join the session: " + event.reason);
        sessionName.clear();
        Notify([&](SessionListener& l) { l.OnSessionConnectFailed(event.reason); });
        break;
    case TransportEventKind::PeerJoined:
        if (IsServer()) {
            // The phone has a place here but is not accepted: until its Hello passes, HandleOnHost
            // drops whatever else it sends.
            PeerLink link;
            link.peer = event.peer;
            links[event.peer] = std::move(link);
        }
        break;
    case TransportEventKind::PeerLeft: {
        if (!IsServer()) break;
        auto it = links.find(event.peer);
        const bool accepted = it != links.end() && it->second.accepted;
        // Erased before the entities go, so their destructions are not queued for the phone that
        // left.
        if (it != links.end()) links.erase(it);
        // Collected first, because DetachEntity erases from the vector this loop walks.
        std::vector<Entity*> owned;
        for (auto& e : entities)
            if (e->owner() == event.peer) owned.push_back(e.get());
        for (Entity* e : owned)
            DetachEntity(*e, true);
        // A phone that was never welcomed was not announced by OnConnected, so its leaving is not
        // announced either.
        if (accepted) Notify([&](SessionListener& l) { l.OnDisconnected(event.reason); });
        break;
    }
    case TransportEventKind::SessionClosed:
        // Closed before the host welcomed this phone: the host refused it (its reason came in a Refuse
        // message, or with the kick when that one was overtaken).
        if (auto host = links.find(HOST_PEER); host != links.end() && !host->second.accepted) {
            const std::string reason = refusal.empty() ? event.reason : refusal;
            engine::Log::Warning("The host refused this phone: " + reason);
            links.clear();
            sessionName.clear();
            refusal.clear();
            Notify([&](SessionListener& l) { l.OnConnectRefused(reason); });
            break;
        }
        engine::Log::Info("The session ended: " + event.reason);
        DetachAll();
        connected = false;
        // With no HOST_PEER link left, BeginFrame takes up the search for the last searched name
        // again.
        links.clear();
        backlog.clear();
        sessionName.clear();
        Notify([&](SessionListener& l) { l.OnDisconnected(event.reason); });
        break;
    case TransportEventKind::Received:
        HandleDatagram(event.peer, event.delivery, event.data);
        break;
    }
}

void SessionLayer::Impl::HandleDatagram(PeerId from, Delivery delivery,
                                        const std::vector<std::uint8_t>& bytes) {
    ++stats.datagramsReceived;
    // The handlers index schema.scenes and dereference schema.Event() without checks of their own,
    // so they depend on decoding to refuse numbers the schema does not have.
    std::optional<wire::Datagram> datagram = wire::DecodeDatagram(bytes, schema);
    if (!datagram) {
        ++stats.malformed;
        LogOffender(from, "sent a malformed packet");
        return;
    }
    const std::uint32_t sequence = delivery == Delivery::Unreliable ? datagram->sequence : 0;
    if (sequence) {
        auto link = links.find(IsServer() ? from : HOST_PEER);
        // A repeated datagram is dropped whole and not acknowledged again. If the first
        // acknowledgement was lost, the sender repeats the states under a new sequence, which
        // passes.
        if (link != links.end() && !link->second.FirstArrival(sequence)) {
            ++stats.duplicates;
            return;
        }
    }
    // States are acknowledged only when every entity they are for is here: a state that overtook its
    // entity's creation (or waits behind a scene load) is kept until the creation arrives, and its sender
    // also sends it again in case the creation is later still.
    bool hasState = false, allKnown = true;
    for (Message& m : datagram->messages)
        if (const auto* update = std::get_if<wire::StateUpdate>(&m)) {
            hasState = true;
            allKnown = allKnown && Find(update->entity) && !(IsClient() && pendingScene >= 0);
        }
    // All or nothing per datagram: if it holds states for one known and one unknown entity, the
    // known one is applied, nothing is confirmed, and both come again.
    const bool acknowledge = hasState && allKnown && sequence;
    if (IsServer()) {
        auto it = links.find(from);
        if (it == links.end()) {
            ++stats.unexpected;
            return;
        }
        if (acknowledge) it->second.acks.push_back(sequence);
        for (Message& m : datagram->messages)
            HandleOnHost(it->second, m, sequence);
    } else if (IsClient() && from == HOST_PEER) {
        if (acknowledge) links[HOST_PEER].acks.push_back(sequence);
        // pendingScene is read anew for each message, so a LoadScene handled here sends what
        // follows it in the same datagram to the backlog.
        for (Message& m : datagram->messages) {
            // Updates of entities that exist go on at once; those of entities whose creation waits
            // wait with it and apply right after it (unacknowledged, they also come again).
            const auto* update = std::get_if<wire::StateUpdate>(&m);
            if (pendingScene >= 0 && (!update || !Find(update->entity)))
                backlog.emplace_back(std::move(m), sequence);
            else
                HandleOnClient(m, sequence);
        }
    } else {
        ++stats.unexpected;
    }
}

void SessionLayer::Impl::HandleOnHost(PeerLink& link, Message& message, std::uint32_t sequence) {
    const PeerId from = link.peer;
    if (!link.accepted && !std::holds_alternative<wire::Hello>(message)) {
        ++stats.unexpected;
        return;
    }
    if (auto* hello = std::get_if<wire::Hello>(&message)) {
        if (link.accepted) {
            ++stats.unexpected;
            return;
        }
        std::string refusal;
        // One refusal text is chosen, the version first: phones of different protocol versions are
        // told so even when their schemas differ too.
        if (hello->protocolVersion != wire::PROTOCOL_VERSION)
            refusal = "protocol version " + std::to_string(hello->protocolVersion) + ", this host speaks " +
                      std::to_string(wire::PROTOCOL_VERSION);
        else if (hello->schemaHash != schemaHash)
            refusal = "network schema differs from this host's";
        if (!refusal.empty()) {
            ++stats.refusedHandshakes;
            engine::Log::Warning("Refused phone " + std::to_string(from) + " (" + hello->deviceName +
                                 "): " + refusal);
            // The reason travels twice, in this message and with the kick, because either may
            // reach the phone first.
            link.reliable.push_back(wire::Refuse{AsciiText(refusal, wire::MAX_NAME_BYTES)});
            // Must happen before the kick and the erase, as the queue goes with the link.
            Flush(link);
            transport->Kick(from, refusal);
            links.erase(from);
            return;
        }
        link.accepted = true;
        // Queued ahead of the creations on the reliable channel, because a client discards
        // creations that come before its Welcome. A scene index of -1 tells it there is nothing to
        // load.
        link.reliable.push_back(wire::Welcome{loadedScene});
        for (auto& e : entities)
            SendCreate(link, *e);
        Notify([](SessionListener& l) { l.OnConnected(); });
        return;
    }
    if (auto* create = std::get_if<wire::EntityCreate>(&message)) {
        // Three conditions on an id: the sender names itself as owner, the high half is the one
        // the host computes for that peer in this session, and no live entity has the id.
        if (create->owner != from ||
            (create->entity & ~NetworkId(0xFFFFFFFF)) != IdPrefix(from, sessionName) ||
            Find(create->entity)) {
            ++stats.badEntityId;
            LogOffender(from, "created an entity under an id it may not use");
            return;
        }
        Entity* entity = Spawn(create->entity, from, create->templateId, create->position, create->rotation);
        if (!entity) return;
        link.known.insert(entity->networkId());
        // The other clients get the creation queued before local callbacks run, so reliable
        // messages those callbacks cause come after it. The sender is left out, as it already has
        // the entity.
        for (auto& [peer, other] : links)
            if (other.accepted && peer != from) SendCreate(other, *entity);
        NotifyAttached(*entity);
        // After the attachment, so behaviours have bound transforms and registered callbacks
        // before the first received states are applied.
        ApplyEarly(link, create->entity);
        return;
    }
    if (auto* destroy = std::get_if<wire::EntityDestroy>(&message)) {
        Entity* entity = Find(destroy->entity);
        if (!entity) {
            ++stats.unknownEntity;
            return;
        }
        if (entity->owner() != from) {
            ++stats.notOwner;
            LogOffender(from, "tried to destroy an entity it does not own");
            return;
        }
        // The sender has removed it already; forgetting it here makes DetachEntity skip that phone
        // when it tells the rest.
        link.known.erase(destroy->entity);
        DetachEntity(*entity, true);
        return;
    }
    if (auto* update = std::get_if<wire::StateUpdate>(&message)) {
        Entity* entity = Find(update->entity);
        if (!entity) {
            KeepEarly(link, *update, sequence);
            return;
        }
        // The type must match too, since the mask and values were laid out for the state type the
        // message names. A mismatch is counted as notOwner.
        if (entity->owner() != from || entity->stateDesc().typeNumber != update->stateType) {
            ++stats.notOwner;
            LogOffender(from, "wrote the state of an entity it does not own");
            return;
        }
        // The change bits this sets are what Tick later hands on to the other clients.
        ApplyUpdate(*entity, *update, sequence);
        return;
    }
    if (auto* global = std::get_if<wire::GlobalEvent>(&message)) {
        const EventDesc& desc = *schema.Event(global->eventType);
        // A client may neither send an event kept for the server nor mark one as coming from it.
        if (desc.serverOnly || desc.serverSendsOnly || global->fromServer) {
            ++stats.serverOnlyFromClient;
            LogOffender(from, "sent the server-only event " + desc.name);
            return;
        }
        if (desc.namesSendersEntity) {
            // Such an event carries an entity id as its first value; a missing value or one of
            // another type fails like a foreign entity.
            const auto* id = global->values.empty() ? nullptr : std::get_if<NetworkId>(&global->values[0]);
            const Entity* named = id ? Find(*id) : nullptr;
            if (!named || named->owner() != from) {
                ++stats.notOwner;
                LogOffender(from, "sent " + desc.name + " for an entity it does not own");
                return;
            }
        }
        // Forwarded before it is delivered here, because DeliverMessage moves the values out of
        // the message.
        ForwardEvent(*global, false, from);
        DeliverMessage(*global, EventForm::Global);
        return;
    }
    if (auto* entityEvent = std::get_if<wire::EntityEvent>(&message)) {
        Entity* entity = Find(entityEvent->entity);
        // The sender must own the entity or have been sent its creation, and the event must not
        // claim to come from the server.
        if (!entity || (!link.known.contains(entityEvent->entity) && entity->owner() != from) ||
            entityEvent->fromServer) {
            ++stats.eventOnEntityNotHeld;
            LogOffender(from, "raised an event on an entity it does not have");
            return;
        }
        const EventDesc& desc = *schema.Event(entityEvent->eventType);
        if (desc.serverOnly || desc.serverSendsOnly) {
            ++stats.serverOnlyFromClient;
            LogOffender(from, "sent the server-only event " + desc.name);
            return;
        }
        ForwardEvent(*entityEvent, true, from);
        DeliverMessage(*entityEvent, EventForm::Entity);
        return;
    }
    if (auto* ack = std::get_if<wire::Ack>(&message)) {
        // Sequences no longer in flight, because Tick already owed their states again, are simply
        // not found.
        for (std::uint32_t s : ack->sequences)
            link.inFlight.erase(s);
        return;
    }
    ++stats.unexpected; // Welcome, Refuse or LoadScene from a client
}

void SessionLayer::Impl::HandleOnClient(Message& message, std::uint32_t sequence) {
    PeerLink& host = links[HOST_PEER];
    if (auto* welcome = std::get_if<wire::Welcome>(&message)) {
        if (host.accepted) {
            ++stats.unexpected;
            return;
        }
        // The first flag opens this link for states and events in Flush; the second is what
        // IsConnected reports.
        host.accepted = connected = true;
        Notify([](SessionListener& l) { l.OnConnected(); });
        // A host without a scene sends -1, and a scene this phone has already loaded is not loaded
        // again.
        if (welcome->sceneIndex >= 0 && welcome->sceneIndex != loadedScene)
            FollowHostLoad(welcome->sceneIndex);
        return;
    }
    if (auto* refuse = std::get_if<wire::Refuse>(&message)) {
        refusal = refuse->reason; // the host's kick follows and ends the join
        return;
    }
    if (!host.accepted) {
        // The host's states may overtake its welcome as they may overtake the creations behind it.
        if (auto* update = std::get_if<wire::StateUpdate>(&message))
            KeepEarly(host, *update, sequence);
        else
            ++stats.unexpected;
        return;
    }
    if (auto* load = std::get_if<wire::LoadScene>(&message)) {
        FollowHostLoad(load->sceneIndex);
        return;
    }
    if (auto* create = std::get_if<wire::EntityCreate>(&message)) {
        // The host does not send a phone its own entities back, so either case is counted and
        // dropped without touching the existing entity.
        if (Find(create->entity) || create->owner == selfPeer) {
            ++stats.unexpected;
            return;
        }
        if (Entity* entity = Spawn(create->entity, create->owner, create->templateId, create->position,
                                   create->rotation)) {
            NotifyAttached(*entity);
            ApplyEarly(host, create->entity);
        }
        return;
    }
    if (auto* destroy = std::get_if<wire::EntityDestroy>(&message)) {
        if (Entity* entity = Find(destroy->entity))
            DetachEntity(*entity, false);
        else
            ++stats.unknownEntity;
        return;
    }
    if (auto* update = std::get_if<wire::StateUpdate>(&message)) {
        Entity* entity = Find(update->entity);
        if (!entity) {
            KeepEarly(host, *update, sequence);
            return;
        }
        if (entity->stateDesc().typeNumber != update->stateType) {
            ++stats.unknownEntity;
            return;
        }
        // The owner's values stand: a state that comes back for an entity of this phone is counted
        // and not applied.
        if (entity->IsOwner()) {
            ++stats.notOwner;
            return;
        }
        ApplyUpdate(*entity, *update, sequence);
        return;
    }
    if (auto* m = std::get_if<wire::GlobalEvent>(&message)) {
        DeliverMessage(*m, EventForm::Global);
        return;
    }
    if (auto* m = std::get_if<wire::EntityEvent>(&message)) {
        // Unlike a state, an event that overtook its entity's creation is not kept, and as it is
        // not resent, it is lost.
        if (!Find(m->entity)) {
            ++stats.unknownEntity;
            return;
        }
        DeliverMessage(*m, EventForm::Entity);
        return;
    }
    if (auto* ack = std::get_if<wire::Ack>(&message)) {
        for (std::uint32_t s : ack->sequences)
            host.inFlight.erase(s);
        return;
    }
    ++stats.unexpected; // a Hello from the host
}

void SessionLayer::Impl::DeliverEvent(NetworkEvent& event) {
    event.values.TakeChanged();
    event.values.TakeUnnotified(); // event properties fire no callbacks
    if (event.form == EventForm::Global) {
        // Global events go to listeners only, entity events only to the behaviours on that
        // entity's object. If the entity or its object is gone, the event ends here.
        Notify([&](SessionListener& l) { l.OnGlobalEvent(event); });
        return;
    }
    Entity* entity = Find(event.entity);
    engine::GameObject* object = entity ? entity->gameObject() : nullptr;
    if (!object) return;
    for (EntityBehaviour* b : object->GetComponents<EntityBehaviour>())
        b->OnEntityEvent(event);
}

void SessionLayer::Impl::DeliverMessage(wire::EventMessage& message, EventForm form) {
    EventHandle event = NewEvent(*schema.Event(message.eventType));
    event->form = form;
    event->entity = message.entity;
    // NewEvent stamped the event with this phone's own role, so the sender's must be put in its
    // place.
    event->fromServer = message.fromServer;
    for (size_t i = 0; i < message.values.size(); ++i)
        event->values.Set(int(i), std::move(message.values[i]));
    // The handle dies when this returns and the event goes back to its pool, so a listener must
    // copy what it wants to keep.
    DeliverEvent(*event);
}

void SessionLayer::Impl::ApplyUpdate(Entity& entity, wire::StateUpdate& update, std::uint32_t sequence) {
    // Values are packed without gaps in property order. With mask 1010 in binary, property 1 takes
    // the first value and property 3 the second; the values are moved out, so an update can be
    // applied once.
    size_t next = 0;
    for (int i = 0; i < entity.values().size(); ++i)
        if ((update.mask >> i) & 1u) entity.ApplyRemote(i, std::move(update.values[next++]), sequence);
}

void SessionLayer::Impl::KeepEarly(PeerLink& link, wire::StateUpdate& update, std::uint32_t sequence) {
    ++stats.unknownEntity;
    // A creation overtaken on a jittery path arrives within a few tens of milliseconds; what waits
    // longer, or beyond this many, is left to the sender's resend.
    constexpr std::size_t MAX_EARLY = 64;
    const double now = Now();
    // What has waited for the resend delay is dropped, since its sender, lacking an
    // acknowledgement, is due to send the current values again.
    std::erase_if(link.early,
                  [&](const EarlyState& e) { return now - e.arrivedAt > settings.resendAfterSeconds; });
    // When full, the oldest gives way to the newest.
    if (link.early.size() >= MAX_EARLY) link.early.erase(link.early.begin());
    link.early.push_back({std::move(update), sequence, now});
}

void SessionLayer::Impl::ApplyEarly(PeerLink& link, NetworkId id) {
    if (link.early.empty()) return;
    std::vector<EarlyState> mine, others;
    for (EarlyState& e : link.early)
        (e.update.entity == id ? mine : others).push_back(std::move(e));
    // The rest is put back before anything is handled, because the handlers below may call
    // KeepEarly and add to this same list.
    link.early = std::move(others);
    for (EarlyState& e : mine) { // in arrival order; a property keeps the newest sequence
        // Goes through the normal handler and not straight to ApplyUpdate, so the owner and type
        // checks also hold for kept states.
        Message message = std::move(e.update);
        if (IsServer())
            HandleOnHost(link, message, e.sequence);
        else
            HandleOnClient(message, e.sequence);
    }
}

void SessionLayer::Impl::ForwardEvent(const wire::EventMessage& message, bool entityForm, PeerId except) {
    for (auto& [peer, link] : links) {
        if (!link.accepted || peer == except) continue;
        if (entityForm) {
            // A client without the entity has no object to raise the event on, so it is left out.
            if (!link.known.contains(message.entity)) continue;
            link.unreliable.push_back(wire::EntityEvent{message});
        } else {
            link.reliable.push_back(wire::GlobalEvent{message});
        }
    }
}

// --- sending -----------------------------------------------------------------------------------------

void SessionLayer::Impl::Tick() {
    ++stats.ticks;
    for (auto& e : entities) {
        if (!e->IsOwner()) continue;
        if (engine::GameObject* object = e->gameObject())
            for (EntityBehaviour* b : object->GetComponents<EntityBehaviour>())
                b->SimulateOwner();
        // After SimulateOwner, so a movement made in this tick is sent in this tick.
        e->CopyPoseIn();
    }
    // Hand each change on: the owner's to everyone; on the host, a client's to the other clients.
    for (auto& e : entities) {
        // Taken even when nothing is sent, which clears it. On a client the bits of other phones'
        // entities come from received states and must not be echoed to the host.
        const std::uint32_t changed = e->values().TakeChanged();
        if (!changed || (IsClient() && !e->IsOwner())) continue;
        for (auto& [peer, link] : links) {
            // The owner is skipped, as it is where the value came from.
            if (!link.accepted || peer == e->owner()) continue;
            if (IsServer() && !link.known.contains(e->networkId())) continue;
            link.pending[e->networkId()] |= changed;
        }
    }
    const double now = Now();
    for (auto& [peer, link] : links) {
        for (auto it = link.inFlight.begin(); it != link.inFlight.end();) {
            if (now - it->second.sentAt < settings.resendAfterSeconds) {
                ++it;
                continue;
            }
            // Only the mask is owed again. If property 0 was sent as 5, then became 7, and the
            // datagram with 5 was lost, the resend carries 7.
            for (auto& [id, mask] : it->second.parts)
                if (Find(id) && (!IsServer() || link.known.contains(id))) link.pending[id] |= mask;
            it = link.inFlight.erase(it);
        }
        // After the loop above, so that states owed again leave in this same tick.
        Flush(link);
    }
}

void SessionLayer::Impl::Flush(PeerLink& link) {
    // Goes out even on a link not yet accepted, because Hello and Refuse have to cross before
    // acceptance.
    if (!link.reliable.empty()) SendDatagrams(link, Delivery::Reliable, link.reliable, nullptr);
    if (!link.accepted) return;

    std::vector<Message> messages;
    std::vector<std::vector<std::pair<NetworkId, std::uint32_t>>> parts;
    // Split so that no message exceeds the limit: were MAX_ACKS 32, then 70 sequences would make
    // messages of 32, 32 and 6.
    for (size_t i = 0; i < link.acks.size(); i += wire::MAX_ACKS) {
        wire::Ack ack;
        ack.sequences.assign(link.acks.begin() + long(i),
                             link.acks.begin() + long(std::min(link.acks.size(), i + wire::MAX_ACKS)));
        messages.push_back(std::move(ack));
    }
    link.acks.clear();
    for (Message& m : link.unreliable)
        messages.push_back(std::move(m));
    link.unreliable.clear();
    // Runs parallel to messages. Acknowledgements and events get empty entries, so nothing of
    // theirs is recorded for a resend.
    parts.resize(messages.size());

    // States in creation order, each cut to the per-packet limits; what does not fit waits for a tick.
    for (auto& e : entities) {
        auto it = link.pending.find(e->networkId());
        if (it == link.pending.end()) continue;
        const StateValues& state = e->state();
        wire::StateUpdate update{e->networkId(), e->stateDesc().typeNumber, 0, {}};
        std::size_t bits = 0;
        int count = 0;
        // A property that does not fit is passed over, not a stop: with a budget of 1000 bits and
        // sizes 600, 500 and 300, the first and third go now and the second in a later tick.
        for (int i = 0; i < state.size(); ++i) {
            if (!((it->second >> i) & 1u)) continue;
            PropertyValue value = state.Get(i);
            // Measured by running the same serializer, so the budget cannot drift from what the
            // encoding takes.
            wire::MeasureStream measure;
            wire::SerializeValue(measure, value, state.properties()[size_t(i)]);
            // A single property larger than the budget (a long text) travels alone.
            if (count > 0 && (bits + measure.bits > wire::MAX_STATE_BITS_PER_PACKET ||
                              count == wire::MAX_PROPERTIES_PER_PACKET))
                continue;
            bits += measure.bits;
            ++count;
            update.mask |= 1u << i;
            update.values.push_back(std::move(value));
        }
        // Only what was packed is settled; skipped properties stay owed and are tried again by the
        // next Flush.
        it->second &= ~update.mask;
        if (it->second == 0) link.pending.erase(it);
        stats.stateBitsSent += bits;
        parts.push_back({{e->networkId(), update.mask}});
        messages.push_back(std::move(update));
    }
    if (!messages.empty()) SendDatagrams(link, Delivery::Unreliable, messages, &parts);
}

void SessionLayer::Impl::SendDatagrams(PeerLink& link, Delivery delivery, std::vector<Message>& messages,
                                       std::vector<std::vector<std::pair<NetworkId, std::uint32_t>>>* parts) {
    const std::size_t maxBits = transport->MaxDatagramBytes() * 8;
    wire::Datagram datagram;
    InFlight flight;
    std::size_t bits = wire::DATAGRAM_HEADER_BITS;
    auto send = [&] {
        // Makes the call harmless when nothing is packed, as when the very first message is
        // already over the limit, or at the end of an empty list.
        if (datagram.messages.empty()) return;
        // Reliable datagrams carry 0 and use up no number.
        datagram.sequence = delivery == Delivery::Unreliable ? link.nextSequence++ : 0;
        const std::vector<std::uint8_t> bytes = wire::EncodeDatagram(datagram, schema);
        if (transport->Send(link.peer, delivery, bytes)) {
            ++stats.datagramsSent;
            stats.bitsSent += bytes.size() * 8;
        } else {
            engine::Log::Error("The transport refused a datagram of " + std::to_string(bytes.size()) +
                               " bytes");
        }
        // Recorded even if the transport refused the datagram, so its states are owed again after
        // the resend delay like those of a lost one.
        if (!flight.parts.empty()) {
            flight.sentAt = Now();
            link.inFlight[datagram.sequence] = std::move(flight);
        }
        datagram.messages.clear();
        flight = InFlight{};
        bits = wire::DATAGRAM_HEADER_BITS;
    };
    for (size_t i = 0; i < messages.size(); ++i) {
        const std::size_t size = wire::MeasureMessage(messages[i], schema);
        // Messages are packed in order and not split. With room for 9600 bits, 9000 used and a
        // message of 700, the datagram leaves first and the message opens the next; one larger
        // than the limit is still handed over, alone.
        if (bits + size > maxBits) send();
        bits += size;
        datagram.messages.push_back(std::move(messages[i]));
        if (parts)
            for (auto& part : (*parts)[i])
                flight.parts.push_back(part);
    }
    send();
    // For reliable traffic this is the link's own queue, so clearing it here is what keeps Flush
    // from sending it twice.
    messages.clear();
}

EventHandle SessionLayer::Impl::NewEvent(const EventDesc& desc) {
    std::vector<NetworkEvent*>& pool = eventPools[desc.typeNumber];
    NetworkEvent* event = nullptr;
    // Reused events are overwritten whole just below, so nothing of their last use shows through.
    if (pool.empty()) {
        event = new NetworkEvent();
    } else {
        event = pool.back();
        pool.pop_back();
    }
    *event = NetworkEvent{&desc, StateValues(desc.properties), EventForm::Global, 0, IsServer()};
    // The recycler points at this Impl, so a handle held by the game must be gone before the layer
    // is destroyed.
    return EventHandle(event, EventRecycler{this, &Impl::Recycle});
}

void SessionLayer::Impl::Recycle(void* impl, NetworkEvent* event) {
    auto* self = static_cast<Impl*>(impl);
    self->eventPools[event->desc ? event->desc->typeNumber : 0].push_back(event);
}

// --- SessionLayer ------------------------------------------------------------------------------------

bool SameCreator(NetworkId a, NetworkId b) {
    // The high half also mixes in the session name, so the same peer id in two sessions of
    // different names generally does not count as one creator.
    return (a >> 32) == (b >> 32);
}

SessionLayer::SessionLayer(engine::Engine& engine, TransportFactory transports, const SchemaDesc& schema,
                           EntitySpawner spawner, SessionLayerSettings settings)
    : impl_(std::make_unique<Impl>(*this, engine, std::move(transports), schema, std::move(spawner),
                                   std::move(settings))) {
    engine.System<LayerSystem>().layers.push_back(this);
    // Reports each scene load by name; OnSceneLoaded picks out the one this layer ordered.
    impl_->sceneLoadedConnection =
        engine.sceneLoaded.Connect([this](int, const std::string& name) { impl_->OnSceneLoaded(name); });
}

SessionLayer::~SessionLayer() {
    // Comes first because it still runs detach callbacks and fills detached, which is emptied
    // next.
    impl_->Stop();
    impl_->detached.clear();
    impl_->localEvents.clear(); // back to their pools before the pools go
    for (auto& [type, pool] : impl_->eventPools)
        for (NetworkEvent* e : pool)
            delete e;
    // Without the system there is no list left to leave.
    if (auto* system = impl_->engine.FindSystem<LayerSystem>()) std::erase(system->layers, this);
}

// The port is ignored here and in StartClient; where the relay is found is up to the transport the
// factory makes.
void SessionLayer::StartServer(int /*port*/) {
    impl_->Start(Impl::Role::Server);
}
void SessionLayer::StartClient(int /*port*/) {
    impl_->Start(Impl::Role::Client);
}
bool SessionLayer::IsRunning() const {
    return impl_->role != Impl::Role::None;
}
bool SessionLayer::IsServer() const {
    return impl_->IsServer();
}
bool SessionLayer::IsClient() const {
    return impl_->IsClient();
}
bool SessionLayer::IsConnected() const {
    return impl_->role != Impl::Role::None && impl_->connected;
}
void SessionLayer::Shutdown() {
    impl_->Stop();
}

void SessionLayer::SetServerSessionName(const std::string& publicName) {
    // Possible only after OnStartDone(true), since the name goes straight to the relay.
    if (!impl_->IsServer() || !impl_->relayUp) {
        engine::Log::Error("Only a started server names its session");
        return;
    }
    // Cut to the form that is sent before it is stored, because the stored name feeds IdPrefix and
    // must equal what clients find listed.
    impl_->sessionName = AsciiText(publicName, wire::MAX_NAME_BYTES);
    impl_->transport->HostSession(impl_->sessionName, impl_->settings.deviceName, impl_->settings.maxPlayers);
}

const std::string& SessionLayer::SessionName() const {
    return impl_->sessionName;
}
void SessionLayer::SearchSession(const std::string& publicName) {
    if (!impl_->IsClient()) {
        engine::Log::Error("Only a started client searches for a session");
        return;
    }
    impl_->searchedSession = publicName;
    // The first look-up goes out in the next BeginFrame once the relay link is up, then repeats
    // every sessionListEverySeconds until a host link exists. An empty name searches for nothing.
    impl_->nextListRequest = impl_->Now();
}

const std::vector<SessionListing>& SessionLayer::SessionList() const {
    return impl_->sessions;
}

void SessionLayer::Connect(const SessionListing& session) {
    if (!impl_->IsClient() || !impl_->relayUp) {
        engine::Log::Error("Only a started client connects to a session");
        return;
    }
    // Stored as listed, since the ids this phone creates are built from it. SessionJoinFailed
    // clears it again.
    impl_->sessionName = session.name;
    impl_->transport->JoinSession(session.name);
}

bool SessionLayer::LoadScene(int sceneIndex) {
    const auto& scenes = impl_->schema.scenes;
    if (!impl_->IsServer() || sceneIndex < 0 || size_t(sceneIndex) >= scenes.size() ||
        scenes[size_t(sceneIndex)].empty()) {
        engine::Log::Error("No network scene " + std::to_string(sceneIndex) + " to load on every phone here");
        return false;
    }
    // Only queued; the next Tick sends it. Creations queued later follow it on the reliable
    // channel, so a client that loads the scene keeps them back until it is done.
    for (auto& [peer, link] : impl_->links)
        if (link.accepted) link.reliable.push_back(wire::LoadScene{sceneIndex});
    impl_->BeginLoad(sceneIndex);
    return true;
}

int SessionLayer::loadedScene() const {
    return impl_->loadedScene;
}

void SessionLayer::SetSceneLoadFilter(std::function<bool(int sceneIndex)> accept) {
    // Returning false declines a load; with no filter set, each one is followed.
    impl_->sceneLoadFilter = std::move(accept);
}

NetworkEntity* SessionLayer::Instantiate(TemplateId templateId, const glm::vec3& position,
                                         const glm::quat& rotation) {
    Impl& d = *impl_;
    // A host needs the relay to have listed its session and a client needs the host's Welcome,
    // because only then are the peer id and session name in the id final.
    const bool inSession =
        d.IsServer() ? d.connected
                     : d.IsClient() && d.links.contains(HOST_PEER) && d.links.at(HOST_PEER).accepted;
    if (!inSession) {
        engine::Log::Warning("No network session: entity template " + std::to_string(templateId) +
                             " not created");
        return nullptr;
    }
    const NetworkId id = IdPrefix(d.selfPeer, d.sessionName) | NextEntityCounter(d.settings.idSeed);
    Entity* entity = d.Spawn(id, d.selfPeer, templateId, position, rotation);
    if (!entity) return nullptr;
    // Queued before the callbacks, so a destruction or global event they cause reaches the others
    // after the creation.
    for (auto& [peer, link] : d.links)
        if (link.accepted) d.SendCreate(link, *entity);
    d.NotifyAttached(*entity);
    // The layer owns the entity; the pointer may be used until the end of the frame in which it is
    // detached, after which the object can return as another entity.
    return entity;
}

void SessionLayer::Detach(NetworkEntity& entity) {
    // Looked up by id, so one already detached is ignored. Only the owner may detach; the host has
    // no special right here.
    auto* own = impl_->Find(entity.networkId());
    if (!own) return;
    if (!own->IsOwner()) {
        engine::Log::Error("Entity " + IdText(entity.networkId()) +
                           " belongs to another phone; not detached");
        return;
    }
    impl_->DetachEntity(*own, true);
}

NetworkEntity* SessionLayer::FindEntity(NetworkId id) const {
    return impl_->Find(id);
}

NetworkEntity* SessionLayer::EntityOf(const engine::GameObject& object) const {
    for (auto& e : impl_->entities)
        if (e->gameObject() == &object) return e.get();
    return nullptr;
}

std::vector<NetworkEntity*> SessionLayer::Entities() const {
    std::vector<NetworkEntity*> out;
    for (auto& e : impl_->entities)
        out.push_back(e.get());
    return out;
}

EventHandle SessionLayer::CreateGlobalEvent(int eventType) {
    const EventDesc* desc = impl_->schema.Event(eventType);
    if (!desc || !desc->global) {
        engine::Log::Error("Event type " + std::to_string(eventType) + " is not sent globally");
        return nullptr;
    }
    // A serverOnly event is refused at creation, whereas serverSendsOnly is checked in Send, so a
    // client can create such an event but not send it.
    if (desc->serverOnly && !impl_->IsServer()) {
        engine::Log::Error(ERROR_NOT_SERVER);
        return nullptr;
    }
    return impl_->NewEvent(*desc);
}

EventHandle SessionLayer::CreateEntityEvent(int eventType, NetworkEntity* entity) {
    if (!entity) {
        engine::Log::Error(ERROR_NO_ENTITY_ARGUMENT);
        return nullptr;
    }
    const EventDesc* desc = impl_->schema.Event(eventType);
    if (!desc || !desc->entity) {
        engine::Log::Error("Event type " + std::to_string(eventType) + " is not raised on entities");
        return nullptr;
    }
    // The look-up must give this very object, which rules out an entity of another layer.
    if (!entity->IsAttached() || impl_->Find(entity->networkId()) != entity) {
        engine::Log::Error(ERROR_ENTITY_NOT_ATTACHED);
        return nullptr;
    }
    if (desc->serverOnly && !impl_->IsServer()) {
        engine::Log::Error(ERROR_NOT_SERVER);
        return nullptr;
    }
    EventHandle event = impl_->NewEvent(*desc);
    event->form = EventForm::Entity;
    event->entity = entity->networkId();
    return event;
}

void SessionLayer::Send(EventHandle event) {
    Impl& d = *impl_;
    if (!event || !event->desc) return;
    if (d.role == Impl::Role::None) {
        engine::Log::Warning("No network session: " + event->desc->name + " not sent");
        return;
    }
    if (event->desc->serverSendsOnly && !d.IsServer()) {
        engine::Log::Warning(event->desc->name + " is sent only by the server; not sent");
        return;
    }
    // Stamped again at sending, since the role may have changed after the event was created.
    event->fromServer = d.IsServer();
    // The values are copied, because the event itself is still to be delivered on this phone.
    wire::EventMessage message{event->entity, event->desc->typeNumber, event->fromServer, {}};
    for (int i = 0; i < event->values.size(); ++i)
        message.values.push_back(event->values.Get(i));
    // The entity may have been detached between creating the event and sending it.
    if (event->form == EventForm::Entity && !d.Find(event->entity)) {
        engine::Log::Error(ERROR_ENTITY_NOT_ATTACHED);
        return;
    }
    // A client has one link, to the host, which forwards to the rest. The host addresses each
    // client itself, and entity events only where the entity is known.
    for (auto& [peer, link] : d.links) {
        if (!link.accepted) continue;
        if (event->form == EventForm::Global)
            link.reliable.push_back(wire::GlobalEvent{message});
        else if (!d.IsServer() || link.known.contains(event->entity))
            link.unreliable.push_back(wire::EntityEvent{message});
    }
    // This phone's listeners get it in the next BeginFrame, not inside Send, and also when no
    // other phone is connected.
    d.localEvents.push_back(std::move(event));
}

const NetStats& SessionLayer::stats() const {
    return impl_->stats;
}

void SessionLayer::AddListener(SessionListener* listener) {
    // Not owned, so a listener must be removed before it is destroyed. One added twice is called
    // twice, and a single RemoveListener takes out both.
    impl_->listeners.push_back(listener);
}
void SessionLayer::RemoveListener(SessionListener* listener) {
    std::erase(impl_->listeners, listener);
}

void SessionLayer::BeginFrame() {
    Impl& d = *impl_;
    // Events sent before a stop are still handed out after it.
    if (d.role == Impl::Role::None && d.localEvents.empty()) return;
    d.polled.clear();
    // Comes before the backlog, so a message that arrives now while older ones still wait behind a
    // load joins them at the end.
    if (d.transport) d.transport->Poll(d.Now(), d.polled);
    for (TransportEvent& event : d.polled)
        d.HandleTransport(event);
    if (d.pendingScene < 0 && !d.backlog.empty()) {
        std::vector<std::pair<Message, std::uint32_t>> backlog = std::move(d.backlog);
        d.backlog.clear();
        for (size_t i = 0; i < backlog.size(); ++i) {
            if (d.pendingScene >= 0) { // a scene load in the backlog holds the rest again
                d.backlog.insert(d.backlog.end(), std::make_move_iterator(backlog.begin() + long(i)),
                                 std::make_move_iterator(backlog.end()));
                break;
            }
            d.HandleOnClient(backlog[i].first, backlog[i].second);
        }
    }
    // Moved out first, so an event sent by a listener waits for the next frame and cannot keep
    // this loop going.
    std::vector<EventHandle> local = std::move(d.localEvents);
    d.localEvents.clear();
    for (EventHandle& event : local)
        d.DeliverEvent(*event);
    // The search pauses as soon as a join gives this phone a host link, and resumes when that link
    // is gone.
    if (d.IsClient() && d.relayUp && !d.searchedSession.empty() && !d.links.contains(HOST_PEER) &&
        d.Now() >= d.nextListRequest) {
        d.nextListRequest = d.Now() + d.settings.sessionListEverySeconds;
        d.transport->FindSession(d.searchedSession);
    }
    // After the received states, so a pose that came in this frame begins its blend at once.
    for (auto& e : d.entities)
        e->Smooth(d.engine.time().deltaTime, d.settings.tickRate);
}

void SessionLayer::EndFrame() {
    Impl& d = *impl_;
    // An owned entity whose object is gone (destroyed, or swept away by a scene load) leaves everywhere.
    std::vector<Entity*> gone;
    // Collected before detaching, which erases from entities. If a callback detaches another of
    // these, its pointer still holds, as detached keeps it until the end of this method.
    for (auto& e : d.entities)
        if (e->IsOwner() && !e->gameObject()) gone.push_back(e.get());
    for (Entity* e : gone)
        d.DetachEntity(*e, true);
    // By index: a callback may create an entity.
    for (size_t i = 0; i < d.entities.size(); ++i)
        d.entities[i]->RunCallbacks();
    // Ticks on a fixed grid of game time; a long frame runs one tick, not a burst.
    const double interval = 1.0 / d.settings.tickRate;
    if (d.role != Impl::Role::None && d.Now() + 1e-9 >= d.nextTick) {
        // At 20 ticks a second with nextTick at 1.00, a frame at 1.01 sets 1.05 and stays on the
        // grid. A frame at 1.50 sets 1.475 instead of 1.05: the missed ticks are skipped, and the
        // next frame ticks once more.
        d.nextTick = std::max(d.nextTick + interval, d.Now() - interval / 2);
        d.Tick();
    }
    // Last in the frame, once callbacks and the tick are done with these entities; from here Spawn
    // may hand the same objects out under new ids.
    for (auto& entity : d.detached)
        d.entityPools[entity->stateDesc().typeNumber].push_back(std::move(entity));
    d.detached.clear();
}

} // namespace platform::net
