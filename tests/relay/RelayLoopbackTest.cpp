// `dribbix relay` over loopback with real ENet links: forwarding both ways on both channels, the host's
// leaving, kicks, the per-phone limits, idle phones, and hostile bytes dropped and counted.
#include "platform/desktop/net/relay/Enet.h"
#include "platform/desktop/net/relay/RelayLink.h"
#include "platform/net/SessionRules.h"
#include "tests/relay/LoopbackRelay.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform::net;
using test_support::LoopbackRelay;

namespace {

using Phone = LoopbackRelay::Phone;

std::vector<std::uint8_t> Numbered(int n) {
    return {std::uint8_t(n & 0xFF), std::uint8_t(n >> 8)};
}
int Number(const std::vector<std::uint8_t>& data) {
    return data.size() == 2 ? data[0] | data[1] << 8 : -1;
}

struct Gathered {
    Phone* host;
    std::vector<Phone*> clients;
    std::vector<PeerId> ids;
};

/// A host with the given number of clients in session "game".
Gathered Gather(LoopbackRelay& relay, int clients) {
    Gathered g{&relay.AddPhone(), {}, {}};
    g.host->link->HostSession("game", "host phone", 8);
    EXPECT_TRUE(relay.Until([&] { return g.host->Saw(TransportEventKind::SessionCreated); }));
    for (int i = 0; i < clients; ++i) {
        Phone& client = relay.AddPhone();
        client.link->JoinSession("game");
        EXPECT_TRUE(relay.Until([&] { return client.Saw(TransportEventKind::SessionJoined); }));
        g.clients.push_back(&client);
        g.ids.push_back(client.Events(TransportEventKind::SessionJoined).at(0).peer);
    }
    EXPECT_TRUE(relay.Until(
        [&] { return g.host->Events(TransportEventKind::PeerJoined).size() == std::size_t(clients); }));
    return g;
}

std::vector<TransportEvent> Received(const Phone& phone, Delivery delivery) {
    std::vector<TransportEvent> out;
    for (const auto& e : phone.Events(TransportEventKind::Received))
        if (e.delivery == delivery) out.push_back(e);
    return out;
}

/// A raw link to the relay, to say what no transport would.
struct RawPhone : relay::RelayLink::Handler {
    relay::RelayLink link;
    bool up = false, down = false;
    std::string why;
    std::vector<relay::Message> heard;

    RawPhone(LoopbackRelay& relay, std::vector<std::uint8_t> greeting = relay::RelayLink::StandardGreeting())
        : link(relay.address(), std::move(greeting)) {
        std::string error;
        EXPECT_TRUE(link.Open(error)) << error;
        relay.alsoPolled.push_back([this](double now) { link.Poll(now, *this); });
    }
    void OnUp() override { up = true; }
    void OnDown(const std::string& reason, bool) override {
        down = true;
        why = reason;
    }
    void OnMessage(const relay::Message& m, std::uint8_t) override {
        relay::Message copy = m;
        copy.payload = {};
        heard.push_back(copy);
    }
    bool Heard(relay::Op op) const {
        for (const auto& m : heard)
            if (m.op == op) return true;
        return false;
    }
};

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(std::uint8_t(v));
    return out;
}

} // namespace

TEST(RelayLoopbackTest, DatagramsTravelBetweenHostAndClientsOnBothChannelsAndTheListShowsTheSession) {
    LoopbackRelay relay;
    Gathered g = Gather(relay, 2);
    constexpr int COUNT = 50;
    for (int n = 0; n < COUNT; ++n) {
        for (std::size_t c = 0; c < 2; ++c) {
            ASSERT_TRUE(g.host->link->Send(g.ids[c], Delivery::Reliable, Numbered(n)));
            ASSERT_TRUE(g.clients[c]->link->Send(HOST_PEER, Delivery::Unreliable, Numbered(n)));
        }
        // A client reaches only its host, and the host only its own clients; nothing is split.
        EXPECT_FALSE(g.clients[0]->link->Send(HOST_PEER, Delivery::Unreliable,
                                              std::vector<std::uint8_t>(MAX_DATAGRAM_BYTES + 1)));
        EXPECT_FALSE(g.clients[0]->link->Send(g.ids[1], Delivery::Reliable, Numbered(n)));
        EXPECT_FALSE(g.host->link->Send(g.ids[1] + 100, Delivery::Reliable, Numbered(n)));
    }
    ASSERT_TRUE(relay.Until([&] {
        return Received(*g.clients[1], Delivery::Reliable).size() == COUNT &&
               Received(*g.host, Delivery::Unreliable).size() >= 2 * COUNT * 9 / 10;
    }));
    for (std::size_t c = 0; c < 2; ++c) {
        const auto reliable = Received(*g.clients[c], Delivery::Reliable);
        ASSERT_EQ(reliable.size(), std::size_t(COUNT));
        for (int n = 0; n < COUNT; ++n) {
            EXPECT_EQ(Number(reliable[n].data), n);
            EXPECT_EQ(reliable[n].peer, HOST_PEER);
        }
    }
    for (const auto& e : Received(*g.host, Delivery::Unreliable))
        EXPECT_TRUE(e.peer == g.ids[0] || e.peer == g.ids[1]);

    Phone& looker = relay.AddPhone();
    looker.link->RequestSessionList();
    ASSERT_TRUE(relay.Until([&] { return looker.Saw(TransportEventKind::SessionList); }));
    const auto list = looker.Events(TransportEventKind::SessionList).at(0).sessions;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "game");
    EXPECT_EQ(list[0].hostName, "host phone");
    EXPECT_EQ(list[0].source, "relay");
    EXPECT_EQ(list[0].players, 3);
    EXPECT_EQ(list[0].maxPlayers, 8);
    EXPECT_EQ(relay.relay->Counters().drops.at("unknown_peer"), 0u); // refused on the phone already
}

TEST(RelayLoopbackTest, AListLongerThanOnePacketArrivesWhole) {
    LoopbackRelay relay;
    constexpr int SESSIONS = 40; // five packets' worth of long names
    for (int i = 0; i < SESSIONS; ++i) {
        Phone& host = relay.AddPhone();
        const std::string name = std::string(60, 'a' + i % 26) + std::to_string(1000 + i);
        host.link->HostSession(name, std::string(MAX_NAME_BYTES, 'h'), 4);
    }
    ASSERT_TRUE(relay.Until([&] { return relay.relay->Counters().sessions == SESSIONS; }));
    Phone& looker = relay.AddPhone();
    looker.link->RequestSessionList();
    ASSERT_TRUE(relay.Until([&] { return looker.Saw(TransportEventKind::SessionList); }));
    EXPECT_EQ(looker.Events(TransportEventKind::SessionList).at(0).sessions.size(), std::size_t(SESSIONS));
}

TEST(RelayLoopbackTest, AHostLeavingClosesItsSessionAndAKickedClientIsToldWhy) {
    LoopbackRelay relay;
    Gathered g = Gather(relay, 3);
    g.host->link->Kick(g.ids[2], "cheating");
    ASSERT_TRUE(relay.Until([&] { return g.clients[2]->Saw(TransportEventKind::SessionClosed); }));
    EXPECT_EQ(g.clients[2]->Events(TransportEventKind::SessionClosed)[0].reason, "kicked: cheating");

    EXPECT_FALSE(g.host->link->Send(g.ids[2], Delivery::Reliable, Numbered(1)));
    g.clients[1]->link->Leave();
    ASSERT_TRUE(relay.Until([&] { return g.host->Events(TransportEventKind::PeerLeft).size() == 2; }));
    const auto left = g.host->Events(TransportEventKind::PeerLeft);
    EXPECT_EQ(left[0].peer, g.ids[2]);
    EXPECT_EQ(left[0].reason, "kicked: cheating");
    EXPECT_EQ(left[1].peer, g.ids[1]);
    EXPECT_EQ(left[1].reason, reason::LEFT);

    g.host->link->Leave();
    ASSERT_TRUE(relay.Until([&] { return g.clients[0]->Saw(TransportEventKind::SessionClosed); }));
    EXPECT_EQ(g.clients[0]->Events(TransportEventKind::SessionClosed)[0].reason, reason::HOST_LEFT);
    EXPECT_FALSE(g.clients[0]->link->Send(HOST_PEER, Delivery::Reliable, Numbered(1)));
    EXPECT_EQ(relay.relay->Counters().sessions, 0);
    // The client stays on the relay and can host a session of its own under the freed name.
    g.clients[0]->link->HostSession("game", "new host", 4);
    EXPECT_TRUE(relay.Until([&] { return g.clients[0]->Saw(TransportEventKind::SessionCreated); }));
}

TEST(RelayLoopbackTest, AClientSilentForAStallIsKeptAndOneSilentPastTheTimeOutIsToldAsTimedOut) {
    LoopbackRelay relay;
    Gathered g = Gather(relay, 2);
    // A phone in a tunnel for 12 s: the host's messages wait for it and arrive once it is back.
    g.clients[0]->frozen = true;
    for (int n = 0; n < 5; ++n)
        ASSERT_TRUE(g.host->link->Send(g.ids[0], Delivery::Reliable, Numbered(n)));
    relay.For(12.0);
    g.clients[0]->frozen = false;
    ASSERT_TRUE(relay.Until([&] { return Received(*g.clients[0], Delivery::Reliable).size() == 5; }, 5.0));
    EXPECT_FALSE(g.host->Saw(TransportEventKind::PeerLeft));
    EXPECT_FALSE(g.clients[0]->Saw(TransportEventKind::RelayLost));

    // Silent for good: gone once the link's time-out has passed, and said so.
    g.clients[0]->frozen = true;
    const double seconds = relay::LINK_TIMEOUT_MS / 1000.0;
    relay.For(seconds - 3.0);
    EXPECT_FALSE(g.host->Saw(TransportEventKind::PeerLeft)) << "not before the time-out";
    ASSERT_TRUE(relay.Until([&] { return g.host->Saw(TransportEventKind::PeerLeft); }, 8.0));
    const auto left = g.host->Events(TransportEventKind::PeerLeft);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].peer, g.ids[0]);
    EXPECT_EQ(left[0].reason, reason::TIMED_OUT);
    EXPECT_TRUE(g.host->link->Send(g.ids[1], Delivery::Reliable, Numbered(1)));
}

TEST(RelayLoopbackTest, APhoneOverItsRateLosesUnreliableDatagramsButNeverReliableOnes) {
    constexpr int RATE = 40, BURST = 100;
    for (const Delivery delivery : {Delivery::Unreliable, Delivery::Reliable}) {
        const bool reliable = delivery == Delivery::Reliable;
        SCOPED_TRACE(reliable ? "reliable" : "unreliable");
        RelaySettings settings;
        settings.maxPacketsPerSecond = RATE;
        LoopbackRelay relay(settings);
        Gathered g = Gather(relay, 1);
        relay.For(1.1); // a fresh second, without the greeting and the join in it
        for (int n = 0; n < BURST; ++n)
            g.clients[0]->link->Send(HOST_PEER, delivery, Numbered(n));
        const char* key = reliable ? "reliable_flood" : "rate";
        relay.Until([&] { return relay.Drops(key) > 0; });
        relay.For(0.3);
        const auto arrived = Received(*g.host, delivery);
        EXPECT_LE(arrived.size(), std::size_t(RATE));
        if (!reliable) {
            // Every datagram is forwarded or counted.
            EXPECT_EQ(arrived.size() + relay.Drops("rate"), std::size_t(BURST));
            continue;
        }
        // What ENet acknowledged is never thinned out: the flooder is let go, said so and counted,
        // and all that was forwarded before arrived in order.
        EXPECT_TRUE(g.clients[0]->Saw(TransportEventKind::RelayLost));
        ASSERT_FALSE(g.clients[0]->Events(TransportEventKind::RelayLost).empty());
        EXPECT_EQ(g.clients[0]->Events(TransportEventKind::RelayLost)[0].reason, reason::RELIABLE_FLOOD);
        EXPECT_EQ(relay.Drops("rate"), 0u);
        for (std::size_t n = 0; n < arrived.size(); ++n)
            EXPECT_EQ(Number(arrived[n].data), int(n));
        EXPECT_TRUE(g.host->Saw(TransportEventKind::PeerLeft));
    }
}

TEST(RelayLoopbackTest, APhoneThatSaysNothingIsLetGoAndItsSessionCloses) {
    RelaySettings settings;
    settings.idleSeconds = 0.5;
    LoopbackRelay relay(settings);
    Gathered g = Gather(relay, 1);
    // The client keeps talking; the host falls silent.
    ASSERT_TRUE(relay.Until(
        [&] {
            g.clients[0]->link->Send(HOST_PEER, Delivery::Unreliable, Numbered(0));
            return g.host->Saw(TransportEventKind::RelayLost) &&
                   g.clients[0]->Saw(TransportEventKind::SessionClosed);
        },
        3.0));
    EXPECT_EQ(g.host->Events(TransportEventKind::RelayLost)[0].reason, reason::IDLE);
    EXPECT_EQ(g.clients[0]->Events(TransportEventKind::SessionClosed)[0].reason, reason::HOST_LEFT);
    EXPECT_EQ(relay.Drops("idle"), 1u);
}

TEST(RelayLoopbackTest, APhoneWaitingQuietlyInItsSessionIsNotLetGo) {
    RelaySettings settings;
    settings.idleSeconds = 2.5;
    LoopbackRelay relay(settings);
    Gathered g = Gather(relay, 1);
    relay.For(4.0); // neither phone has anything to send, as in a lobby before anyone joins
    EXPECT_FALSE(g.host->Saw(TransportEventKind::RelayLost));
    EXPECT_FALSE(g.clients[0]->Saw(TransportEventKind::SessionClosed));
    EXPECT_EQ(relay.Drops("idle"), 0u);
}

TEST(RelayLoopbackTest, HostileMessagesAreDroppedAndCountedAndTheRelayGoesOn) {
    using relay::Op;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint8_t channel;
        const char* counter;
    };
    const std::vector<std::uint8_t> big(relay::MAX_MESSAGE_BYTES + 1, std::uint8_t(Op::Send));
    const Case cases[] = {
        {"an unknown type", Bytes({200, 1, 2}), relay::RELIABLE_CHANNEL, "malformed"},
        {"a relay's answer sent to the relay", Bytes({int(Op::Hosted)}), relay::RELIABLE_CHANNEL,
         "malformed"},
        {"a name running past the end", Bytes({int(Op::Join), 10, 'a', 'b'}), relay::RELIABLE_CHANNEL,
         "malformed"},
        {"a name outside ASCII", Bytes({int(Op::Join), 2, 0xC3, 0xA9}), relay::RELIABLE_CHANNEL, "malformed"},
        {"bytes after the last field", Bytes({int(Op::List), 0}), relay::RELIABLE_CHANNEL, "malformed"},
        {"a player limit of zero", Bytes({int(Op::Host), 1, 'g', 0, 0}), relay::RELIABLE_CHANNEL,
         "malformed"},
        {"a request on the unreliable channel", Bytes({int(Op::List)}), relay::UNRELIABLE_CHANNEL,
         "malformed"},
        {"an anchor id with a slash", Bytes({int(Op::AnchorResolve), 1, 0, 0, 0, 3, 'a', '/', 'b'}),
         relay::RELIABLE_CHANNEL, "malformed"},
        {"an anchor pose that is not a number",
         Bytes({int(Op::AnchorHost),
                1,
                0,
                0,
                0,
                0,
                0,
                0xC0,
                0x7F,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0x80,
                0x3F,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0}),
         relay::RELIABLE_CHANNEL, "malformed"},
        {"a datagram outside a session", Bytes({int(Op::Send), 0, 0, 0, 0, 42}), relay::UNRELIABLE_CHANNEL,
         "not_in_session"},
        {"a message over the size limit", big, relay::RELIABLE_CHANNEL, "too_large"},
    };
    LoopbackRelay relay;
    RawPhone raw(relay);
    ASSERT_TRUE(relay.Until([&] { return raw.up; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = relay.Drops(c.counter);
        ASSERT_TRUE(raw.link.Send(c.bytes, c.channel));
        ASSERT_TRUE(relay.Until([&] { return relay.Drops(c.counter) == before + 1; }));
    }
    // Still served: a well-formed request is answered.
    relay::Message list;
    list.op = Op::List;
    ASSERT_TRUE(raw.link.Send(relay::Encode(list), relay::RELIABLE_CHANNEL));
    EXPECT_TRUE(relay.Until([&] { return raw.Heard(Op::ListPart); }));
    EXPECT_FALSE(raw.down);
}

TEST(RelayLoopbackTest, APhoneOfAnotherProtocolVersionOrWithoutAGreetingIsRefused) {
    LoopbackRelay relay;
    relay::Message hello;
    hello.op = relay::Op::Hello;
    hello.magic = relay::MAGIC;
    hello.version = relay::PROTOCOL_VERSION + 1;
    RawPhone newer(relay, relay::Encode(hello));
    relay::Message list;
    list.op = relay::Op::List;
    RawPhone rude(relay, relay::Encode(list));
    ASSERT_TRUE(relay.Until([&] { return newer.down && relay.Drops("not_greeted") == 1; }));
    EXPECT_FALSE(newer.up);
    EXPECT_NE(newer.why.find("protocol version 2 refused"), std::string::npos) << newer.why;
    EXPECT_EQ(relay.Drops("version"), 1u);
    EXPECT_FALSE(rude.up);
}
