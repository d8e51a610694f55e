// A modified client talks to the host directly through the relay: it writes an entity it does not own,
// sends server-only events, raises events on entities it does not have, hands out ids that are not its
// own and sends malformed packets. The host drops and counts each, applies nothing, and names the phone
// in the log once.
#include "engine/core/Log.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkStates.h"
#include "platform/desktop/net/wire/PacketCodec.h"
#include "tests/net/NetPhones.h"

#include <gtest/gtest.h>

using namespace nettest;
using namespace game;
namespace wire = platform::net::wire;

namespace {

// A phone that speaks the wire format by hand.
struct ForgedClient {
    std::unique_ptr<Transport> transport;
    PeerId peer = 0;
    void Send(Delivery delivery, std::vector<wire::Message> messages, std::uint32_t sequence = 1) {
        const auto bytes = wire::EncodeDatagram({sequence, std::move(messages)}, NetworkSchema());
        transport->Send(HOST_PEER, delivery, bytes);
    }
};

} // namespace

TEST(AuthorityTest, AClientsForgedTrafficIsDroppedCountedAndNamedOnce) {
    NetPhones phones;
    Phone& host = phones.Add();
    Phone& honest = phones.Add();
    ASSERT_TRUE(phones.Host(host));
    ASSERT_TRUE(phones.Join(honest));
    NetworkEntity* hostCharacter =
        host.layer->Instantiate(int(EntityTemplates::Character), {}, glm::quat(1, 0, 0, 0));
    Character::Of(hostCharacter)->Name("Host");

    ForgedClient forged{phones.hub().CreateTransport()};
    std::vector<TransportEvent> seen;
    auto step = [&](double seconds) {
        for (int i = 0; i < int(seconds / FRAME); ++i) {
            phones.Step();
            forged.transport->Poll(host.engine.time().time, seen);
        }
    };
    forged.transport->ConnectRelay();
    step(0.2);
    forged.transport->JoinSession(SESSION);
    step(0.2);
    for (const TransportEvent& e : seen)
        if (e.kind == TransportEventKind::SessionJoined) forged.peer = e.peer;
    ASSERT_NE(forged.peer, 0u);
    forged.Send(Delivery::Reliable,
                {wire::Hello{wire::PROTOCOL_VERSION, NetworkSchema().Hash(), "forger", "1.4.2"}});
    step(0.5);

    engine::LogCapture log;
    const NetworkId target = hostCharacter->networkId();
    const int characterType = TypeNumbers::Character;
    auto color = wire::GlobalEvent{};
    color.eventType = TypeNumbers::SetColor;
    color.values = {ColorValue{1, 0, 0, 1}, NetworkId{target}};
    auto reset = wire::GlobalEvent{};
    reset.eventType = TypeNumbers::MultiplayerResetGame;
    auto posing = wire::GlobalEvent{};
    posing.eventType = TypeNumbers::SmokeBonusEvent;
    posing.fromServer = true; // a client claiming to be the server
    auto combo = wire::EntityEvent{};
    combo.entity = 0xdead0000beefull;
    combo.eventType = TypeNumbers::ActivateComboEvent;
    combo.values = {std::int32_t{3}};
    forged.Send(Delivery::Reliable, {color, reset, posing});
    forged.Send(
        Delivery::Unreliable,
        {wire::StateUpdate{target, characterType, 1u, {std::string("Mallory")}}, wire::Message{combo}}, 7);
    forged.Send(
        Delivery::Reliable,
        {wire::EntityCreate{NetworkId(forged.peer + 1) << 32 | 5, forged.peer, 1, {}, glm::quat(1, 0, 0, 0)},
         wire::EntityDestroy{target}});
    const std::vector<std::vector<std::uint8_t>> malformed{
        {},                                  // not even a sequence
        {1, 0, 0, 0, 0x0f},                  // a message kind that does not exist
        {1, 0, 0, 0, 0x07, 0xff},            // a state update cut short
        std::vector<std::uint8_t>(40, 0xff), // noise
    };
    for (const auto& bytes : malformed)
        forged.transport->Send(HOST_PEER, Delivery::Unreliable, bytes);
    step(1.0);

    const NetStats& stats = host.layer->stats();
    EXPECT_EQ(stats.serverOnlyFromClient, 3u); // SetColor, MultiplayerResetGame, the posing smoke
    EXPECT_EQ(stats.notOwner, 2u);             // the state write and the destroy
    EXPECT_EQ(stats.eventOnEntityNotHeld, 1u);
    EXPECT_EQ(stats.badEntityId, 1u);
    EXPECT_EQ(stats.malformed, malformed.size());
    EXPECT_EQ(log.Count("Phone " + std::to_string(forged.peer) + " "), 1);

    // Nothing of it reached any phone.
    EXPECT_EQ(Character::Of(hostCharacter)->Name(), "Host");
    EXPECT_TRUE(host.layer->FindEntity(target));
    EXPECT_EQ(Character::Of(honest.Entity(target))->Name(), "Host");
    EXPECT_TRUE(host.heard->events.empty());
    EXPECT_TRUE(honest.heard->events.empty());
    EXPECT_EQ(host.layer->Entities().size(), 1u);
}
