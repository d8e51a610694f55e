#pragma once
// What the session-layer fuzzers share: one engine for the life of the process (building one per input
// cost more than the input itself), a relay link that hands the layer whatever the fuzzer queued, and a
// phone whose layer hosts a session or has joined one, ready for hostile datagrams.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkSchema.h"
#include "platform/desktop/net/SessionLayer.h"
#include "platform/desktop/net/wire/PacketCodec.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

inline constexpr const char* SESSION = "fuzz";
/// The id the relay gives the joined client.
inline constexpr platform::net::PeerId CLIENT_PEER = 1;

inline void Check(bool condition) {
    if (!condition) std::abort();
}

/// Answers the layer's requests as a relay would, and hands it the queued traffic at its next poll.
struct QueuedTransport final : platform::net::Transport {
    using Event = platform::net::TransportEvent;
    using Kind = platform::net::TransportEventKind;
    std::vector<Event> queue;

    void ConnectRelay() override { queue.push_back({.kind = Kind::RelayConnected}); }
    void HostSession(const std::string&, const std::string&, int) override {
        queue.push_back({.kind = Kind::SessionCreated});
    }
    void FindSession(const std::string& name) override {
        Event found{.kind = Kind::SessionList};
        if (name == SESSION)
            found.sessions.push_back({.name = SESSION, .hostName = "host", .players = 1, .maxPlayers = 8});
        queue.push_back(std::move(found));
    }
    void JoinSession(const std::string&) override {
        queue.push_back({.kind = Kind::SessionJoined, .peer = CLIENT_PEER});
    }
    bool Send(platform::net::PeerId, platform::net::Delivery, std::span<const std::uint8_t> bytes) override {
        return bytes.size() <= platform::net::MAX_DATAGRAM_BYTES;
    }
    void Kick(platform::net::PeerId, const std::string&) override {}
    void Leave() override {}
    void Poll(double, std::vector<Event>& out) override {
        for (auto& e : queue)
            out.push_back(std::move(e));
        queue.clear();
    }
    std::size_t MaxDatagramBytes() const override { return platform::net::MAX_DATAGRAM_BYTES; }
};

inline engine::Engine& SharedEngine() {
    static engine::Engine* engine = [] {
        engine::Log::SetStderr(false); // every dropped packet is logged, and that is expected here
        return new engine::Engine(1);
    }();
    return *engine;
}

/// One phone of a session on the shared engine: the host (with one entity of its own, and a client that
/// has greeted it) or a client the host has welcomed. Its objects go with it.
class SessionPhone {
public:
    explicit SessionPhone(bool host) : engine_(SharedEngine()) {
        using namespace platform::net;
        auto link = std::make_shared<std::unique_ptr<QueuedTransport>>(std::make_unique<QueuedTransport>());
        transport_ = link->get();
        layer_ = std::make_unique<SessionLayer>(
            engine_, [link]() -> std::unique_ptr<Transport> { return std::move(*link); },
            game::NetworkSchema(),
            [this](TemplateId id, const glm::vec3& p, const glm::quat& r) {
                engine::GameObject& o = engine_.CreateObject(std::string(game::EntityTemplateName(id)));
                o.transform().localPosition = p;
                o.transform().localRotation = r;
                return &o;
            });
        const SchemaDesc& schema = game::NetworkSchema();
        if (host) {
            layer_->StartServer();
            Step();
            layer_->SetServerSessionName(SESSION);
            Step();
            layer_->Instantiate(int(game::EntityTemplates::Character), glm::vec3(0), glm::quat(1, 0, 0, 0));
            transport_->queue.push_back({.kind = TransportEventKind::PeerJoined, .peer = CLIENT_PEER});
            Receive(CLIENT_PEER, Delivery::Reliable,
                    wire::EncodeDatagram(
                        {0, {wire::Hello{wire::PROTOCOL_VERSION, schema.Hash(), "fuzz", "1"}}}, schema));
        } else {
            layer_->StartClient();
            Step();
            layer_->SearchSession(SESSION);
            Step();
            Step();
            if (!layer_->SessionList().empty()) layer_->Connect(layer_->SessionList().front());
            Step();
            Receive(HOST_PEER, Delivery::Reliable, wire::EncodeDatagram({0, {wire::Welcome{-1}}}, schema));
        }
        Step();
    }
    ~SessionPhone() {
        layer_.reset();
        for (engine::GameObject* object : engine_.AllObjects())
            engine_.Destroy(object);
        engine_.Step(0.02f);
    }
    SessionPhone(const SessionPhone&) = delete;
    SessionPhone& operator=(const SessionPhone&) = delete;

    platform::net::SessionLayer& layer() { return *layer_; }
    void Receive(platform::net::PeerId from, platform::net::Delivery delivery,
                 std::vector<std::uint8_t> bytes) {
        transport_->queue.push_back({.kind = platform::net::TransportEventKind::Received,
                                     .peer = from,
                                     .delivery = delivery,
                                     .data = std::move(bytes)});
    }
    void Step(float seconds = 0.02f) { engine_.Step(seconds); }

    /// Hands the phone a sequence from the fuzzer's bytes, stepping after each datagram: each is a lead
    /// byte (its length in the high seven bits, its delivery in the low bit) and its bytes.
    void ReceiveSequence(platform::net::PeerId from, const std::uint8_t* data, std::size_t size) {
        using platform::net::Delivery;
        std::size_t at = 0;
        while (at < size) {
            const std::size_t length = std::min<std::size_t>(data[at] >> 1, size - at - 1);
            const Delivery delivery = (data[at] & 1) ? Delivery::Unreliable : Delivery::Reliable;
            Receive(from, delivery, {data + at + 1, data + at + 1 + length});
            at += 1 + length;
            Step();
        }
        Step(0.1f);
    }

private:
    engine::Engine& engine_;
    QueuedTransport* transport_ = nullptr;
    std::unique_ptr<platform::net::SessionLayer> layer_;
};

} // namespace fuzz
