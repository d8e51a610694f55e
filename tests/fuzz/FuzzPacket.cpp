// Feeds arbitrary bytes to the packet decoder, twice over: as one datagram, which must either fail
// cleanly or decode to messages that encode back to a datagram that decodes the same; and as a sequence
// of datagrams from a joined client to a hosting session layer, which must drop what it cannot use and
// never crash.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkSchema.h"
#include "platform/desktop/net/SessionLayer.h"
#include "platform/desktop/net/wire/PacketCodec.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace platform::net;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// A relay link that hands the layer whatever the fuzzer queued, as if one client sent it.
struct QueuedTransport final : Transport {
    std::vector<TransportEvent> queue;
    void ConnectRelay() override { queue.push_back({.kind = TransportEventKind::RelayConnected}); }
    void HostSession(const std::string&, const std::string&, int) override {
        queue.push_back({.kind = TransportEventKind::SessionCreated});
    }
    void RequestSessionList() override {}
    void JoinSession(const std::string&) override {}
    bool Send(PeerId, Delivery, std::span<const std::uint8_t> bytes) override { return bytes.size() <= 1200; }
    void Kick(PeerId, const std::string&) override {}
    void Leave() override {}
    void Poll(double, std::vector<TransportEvent>& out) override {
        for (auto& e : queue)
            out.push_back(std::move(e));
        queue.clear();
    }
    std::size_t MaxDatagramBytes() const override { return 1200; }
};

struct Host {
    engine::Engine engine{1};
    QueuedTransport* transport = nullptr;
    std::unique_ptr<SessionLayer> layer;
    Host() {
        auto link = std::make_shared<std::unique_ptr<QueuedTransport>>(std::make_unique<QueuedTransport>());
        transport = link->get();
        layer = std::make_unique<SessionLayer>(
            engine, [link]() -> std::unique_ptr<Transport> { return std::move(*link); },
            game::NetworkSchema(),
            [this](TemplateId id, const glm::vec3& p, const glm::quat& r) {
                engine::GameObject& o = engine.CreateObject(std::string(game::EntityTemplateName(id)));
                o.transform().localPosition = p;
                o.transform().localRotation = r;
                return &o;
            });
        layer->StartServer();
        engine.Step(0.02f);
        layer->SetServerSessionName("fuzz");
        engine.Step(0.02f);
        layer->Instantiate(int(game::EntityTemplates::Character), glm::vec3(0), glm::quat(1, 0, 0, 0));
    }
    void Receive(Delivery delivery, std::vector<std::uint8_t> bytes) {
        transport->queue.push_back({.kind = TransportEventKind::Received,
                                    .peer = 1,
                                    .delivery = delivery,
                                    .data = std::move(bytes)});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetStderr(false); // every dropped packet is logged, and that is expected here
    const SchemaDesc& schema = game::NetworkSchema();

    // One hostile datagram: fails, or survives a round trip unchanged.
    if (auto datagram = wire::DecodeDatagram({data, size}, schema)) {
        const auto bytes = wire::EncodeDatagram(*datagram, schema);
        std::size_t bits = wire::DATAGRAM_HEADER_BITS;
        for (const auto& m : datagram->messages)
            bits += wire::MeasureMessage(m, schema);
        Check(bytes.size() == (bits + 7) / 8);
        auto again = wire::DecodeDatagram(bytes, schema);
        Check(again && wire::EncodeDatagram(*again, schema) == bytes);
    }

    // A sequence: each datagram is a length byte, a delivery bit, then its bytes; a joined client sends
    // them to a host with one entity of its own.
    Host host;
    host.transport->queue.push_back({.kind = TransportEventKind::PeerJoined, .peer = 1});
    host.Receive(
        Delivery::Reliable,
        wire::EncodeDatagram({0, {wire::Hello{wire::PROTOCOL_VERSION, schema.Hash(), "fuzz", "1"}}}, schema));
    host.engine.Step(0.02f);
    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = std::min<std::size_t>(data[at] >> 1, size - at - 1);
        const Delivery delivery = (data[at] & 1) ? Delivery::Unreliable : Delivery::Reliable;
        host.Receive(delivery, {data + at + 1, data + at + 1 + length});
        at += 1 + length;
        host.engine.Step(0.02f);
    }
    host.engine.Step(0.1f);
    return 0;
}
