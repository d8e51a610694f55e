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

// Puts phones and hand-made links on one relay over loopback and checks what comes out at both
// ends and in the relay's drop counters. Gather opens a session and waits until host and clients
// agree on who is in it; RawPhone sends bytes that a transport would not. Tests send first, then
// wait in Until, For or Step for the effect. Where a limit is tested, the settings bring that one
// within reach and keep others out of its way. Numbered datagrams, low byte first, make loss and
// order visible.
std::vector<std::uint8_t> Numbered(int n) {
    return {std::uint8_t(n & 0xFF), std::uint8_t(n >> 8)};
}
// Data of another size gives -1, which no sent number equals, so a cut or padded datagram fails
// the comparison.
int Number(const std::vector<std::uint8_t>& data) {
    return data.size() == 2 ? data[0] | data[1] << 8 : -1;
}

// ids[i] is the peer id of clients[i]. The pointers own nothing: the phones belong to the
// LoopbackRelay and are valid as long as it is.
struct Gathered {
    Phone* host;
    std::vector<Phone*> clients;
    std::vector<PeerId> ids;
};

/// A host with the given number of clients in session "game".
Gathered Gather(LoopbackRelay& relay, int clients) {
    Gathered g{&relay.AddPhone(), {}, {}};
    g.host->link->HostSession("game", "host phone", 8);
    // Joins have to wait until the session exists. Failures are reported with EXPECT because
    // ASSERT needs a function that returns void; for a client that did not join, at(0) below
    // throws.
    EXPECT_TRUE(relay.Until([&] { return g.host->Saw(TransportEventKind::SessionCreated); }));
    for (int i = 0; i < clients; ++i) {
        Phone& client = relay.AddPhone();
        client.link->JoinSession("game");
        EXPECT_TRUE(relay.Until([&] { return client.Saw(TransportEventKind::SessionJoined); }));
        g.clients.push_back(&client);
        g.ids.push_back(client.Events(TransportEventKind::SessionJoined).at(0).peer);
    }
    // A client can know that it has joined before the host does, and the host's Send refuses ids
    // that are not its clients. Without this wait a send right after Gather could be turned down.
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
    // Both stay true once set, so a test can look at them after the fact.
    bool up = false, down = false;
    /// Not polled: it sends what it is given but hears nothing and acknowledges nothing.
    bool frozen = false;
    std::string why;
    std::vector<relay::Message> heard;

    // Another greeting can be passed to play a phone that opens with the wrong words. The polling
    // function keeps this object's address, so a RawPhone must not be moved, nor be gone while the
    // relay is still being stepped; the tests declare it after the relay and keep it to the end of
    // their scope.
    RawPhone(LoopbackRelay& relay, std::vector<std::uint8_t> greeting = relay::RelayLink::StandardGreeting())
        : link(relay.address(), std::move(greeting)) {
        std::string error;
        EXPECT_TRUE(link.Open(error)) << error;
        relay.alsoPolled.push_back([this](double now) {
            if (!frozen) link.Poll(now, *this);
        });
    }
    void OnUp() override { up = true; }
    void OnDown(const std::string& reason, bool) override {
        down = true;
        why = reason;
    }
    void OnMessage(const relay::Message& m, std::uint8_t) override {
        // Keeps the fields but empties the payload, so heard can tell which messages came, not
        // what data they carried.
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

// Takes ints so that ops, lengths and letters can stand in one list; a value above 255 would be
// cut to its low byte.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(std::uint8_t(v));
    return out;
}

} // namespace

TEST(RelayLoopbackTest, DatagramsTravelBetweenHostAndClientsOnBothChannelsAndALookUpFindsTheSession) {
    LoopbackRelay relay;
    Gathered g = Gather(relay, 2);
    constexpr int COUNT = 50;
    // The host sends 50 reliable datagrams to each client, and each client sends 50 unreliable
    // ones back, both ways in the same rounds.
    for (int n = 0; n < COUNT; ++n) {
        for (std::size_t c = 0; c < 2; ++c) {
            ASSERT_TRUE(g.host->link->Send(g.ids[c], Delivery::Reliable, Numbered(n)));
            ASSERT_TRUE(g.clients[c]->link->Send(HOST_PEER, Delivery::Unreliable, Numbered(n)));
        }
        // A client reaches only its host, and the host only its own clients; nothing is split.
        EXPECT_FALSE(g.clients[0]->link->Send(HOST_PEER, Delivery::Unreliable,
                                              std::vector<std::uint8_t>(MAX_DATAGRAM_BYTES + 1)));
        // ids[1] is a real peer, but the host's; for client 0 it is as unreachable as an id nobody
        // has.
        EXPECT_FALSE(g.clients[0]->link->Send(g.ids[1], Delivery::Reliable, Numbered(n)));
        EXPECT_FALSE(g.host->link->Send(g.ids[1] + 100, Delivery::Reliable, Numbered(n)));
    }
    // Reliable delivery has to be complete, while unreliable delivery may lose some: 2 * 50 * 9 /
    // 10 asks for 90 of the 100.
    ASSERT_TRUE(relay.Until([&] {
        return Received(*g.clients[1], Delivery::Reliable).size() == COUNT &&
               Received(*g.host, Delivery::Unreliable).size() >= 2 * COUNT * 9 / 10;
    }));
    for (std::size_t c = 0; c < 2; ++c) {
        const auto reliable = Received(*g.clients[c], Delivery::Reliable);
        ASSERT_EQ(reliable.size(), std::size_t(COUNT));
        // Index and number must match, so a gap, a repeat or a swap shows at the first wrong
        // place.
        for (int n = 0; n < COUNT; ++n) {
            EXPECT_EQ(Number(reliable[n].data), n);
            EXPECT_EQ(reliable[n].peer, HOST_PEER);
        }
    }
    for (const auto& e : Received(*g.host, Delivery::Unreliable))
        EXPECT_TRUE(e.peer == g.ids[0] || e.peer == g.ids[1]);

    // A look-up answers the session of that name alone, and nothing for a name it does not hold (a
    // second session is open beside it: no answer names it).
    Phone& other = relay.AddPhone();
    other.link->HostSession("other game", "other phone", 4);
    ASSERT_TRUE(relay.Until([&] { return other.Saw(TransportEventKind::SessionCreated); }));
    Phone& looker = relay.AddPhone();
    // The answers are told apart by their order alone: answers[0] is for "game", answers[1] for
    // the unknown name.
    for (const char* name : {"game", "no such game"})
        looker.link->FindSession(name);
    ASSERT_TRUE(relay.Until([&] { return looker.Events(TransportEventKind::SessionList).size() == 2; }));
    looker.link->FindSession(""); // no session has an empty name: answered at once, without the relay
    relay.Step();
    const auto answers = looker.Events(TransportEventKind::SessionList);
    ASSERT_EQ(answers.size(), 3u);
    ASSERT_EQ(answers[0].sessions.size(), 1u);
    EXPECT_EQ(answers[0].sessions[0].name, "game");
    EXPECT_EQ(answers[0].sessions[0].hostName, "host phone");
    EXPECT_EQ(answers[0].sessions[0].source, "relay");
    // The host is counted along with its two clients.
    EXPECT_EQ(answers[0].sessions[0].players, 3);
    EXPECT_EQ(answers[0].sessions[0].maxPlayers, 8);
    EXPECT_TRUE(answers[1].sessions.empty());
    EXPECT_TRUE(answers[2].sessions.empty());
    // The loop made 100 sends to ids their sender may not reach. Had they left the phones, this
    // count would not be zero.
    EXPECT_EQ(relay.relay->Counters().drops.at("unknown_peer"), 0u); // refused on the phone already
}

TEST(RelayLoopbackTest, AHostLeavingClosesItsSessionAndAKickedClientIsToldWhy) {
    LoopbackRelay relay;
    Gathered g = Gather(relay, 3);
    g.host->link->Kick(g.ids[2], "cheating");
    // The kick is seen through before client 1 leaves, which fixes the order of the two PeerLeft
    // events checked below.
    ASSERT_TRUE(relay.Until([&] { return g.clients[2]->Saw(TransportEventKind::SessionClosed); }));
    EXPECT_EQ(g.clients[2]->Events(TransportEventKind::SessionClosed)[0].reason, "kicked: cheating");

    // The kicked id is no longer a peer of the host, so Send turns it down at the call.
    EXPECT_FALSE(g.host->link->Send(g.ids[2], Delivery::Reliable, Numbered(1)));
    g.clients[1]->link->Leave();
    // One kick and one leave make two events: the host hears of its own kick as well.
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
    // The relay has let go of the session, which is what frees its name for the new host below.
    EXPECT_EQ(relay.relay->Counters().sessions, 0);
    // The client stays on the relay and can host a session of its own under the freed name.
    g.clients[0]->link->HostSession("game", "new host", 4);
    EXPECT_TRUE(relay.Until([&] { return g.clients[0]->Saw(TransportEventKind::SessionCreated); }));
}

// One client goes silent twice, first for less than the link's time-out and then past it. The
// other is left alone throughout, and the last send to it shows that the session outlives the
// loss.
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
    // The waits follow the relay's constant, so they move with it if it is changed. No loss may be
    // reported up to 3 s before the time-out, and it has to be reported by 5 s after it, since
    // (seconds - 3) + 8 is seconds + 5.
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
        // Settings, relay and session are made anew for each kind of delivery, so the drop
        // counters start from zero and one burst does not eat into the other's allowance.
        RelaySettings settings;
        settings.maxPacketsPerSecond = RATE;
        LoopbackRelay relay(settings);
        Gathered g = Gather(relay, 1);
        relay.For(1.1); // a fresh second, without the greeting and the join in it
        // The 100 datagrams are handed over with no step of the relay in between, so they meet the
        // allowance of 40 as one burst.
        for (int n = 0; n < BURST; ++n)
            g.clients[0]->link->Send(HOST_PEER, delivery, Numbered(n));
        const char* key = reliable ? "reliable_flood" : "rate";
        relay.Until([&] { return relay.Drops(key) > 0; });
        // The first drop only shows that the limit was reached; this lets the rest of the burst
        // come in before anything is counted.
        relay.For(0.3);
        const auto arrived = Received(*g.host, delivery);
        EXPECT_LE(arrived.size(), std::size_t(RATE));
        // With at most 40 let through, at least 60 of the 100 have to turn up under "rate".
        if (!reliable) {
            // Every datagram is forwarded or counted.
            EXPECT_EQ(arrived.size() + relay.Drops("rate"), std::size_t(BURST));
            continue;
        }
        // What ENet acknowledged is never thinned out: the flooder is let go, said so and counted,
        // and all that was forwarded before arrived in order.
        EXPECT_TRUE(g.clients[0]->Saw(TransportEventKind::RelayLost));
        // ASSERT, because the next line reads the first element and must not run on an empty list.
        ASSERT_FALSE(g.clients[0]->Events(TransportEventKind::RelayLost).empty());
        EXPECT_EQ(g.clients[0]->Events(TransportEventKind::RelayLost)[0].reason, reason::RELIABLE_FLOOD);
        EXPECT_EQ(relay.Drops("rate"), 0u);
        // The arrivals have to be 0, 1, 2 and so on without a gap: the front of the burst, cut off
        // where the phone was let go.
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
            // This send is the client's talking: one goes out whenever Until asks the condition.
            // Once the session has closed Send may refuse, and the result is ignored on purpose of
            // the wait, which is for the two events.
            g.clients[0]->link->Send(HOST_PEER, Delivery::Unreliable, Numbered(0));
            return g.host->Saw(TransportEventKind::RelayLost) &&
                   g.clients[0]->Saw(TransportEventKind::SessionClosed);
        },
        3.0));
    EXPECT_EQ(g.host->Events(TransportEventKind::RelayLost)[0].reason, reason::IDLE);
    // Not "host left": the host went silent.
    EXPECT_EQ(g.clients[0]->Events(TransportEventKind::SessionClosed)[0].reason, reason::HOST_TIMED_OUT);
    // Exactly one: the host is counted, and the client that kept sending is not.
    EXPECT_EQ(relay.Drops("idle"), 1u);
}

TEST(RelayLoopbackTest, APhoneWaitingQuietlyInItsSessionIsNotLetGo) {
    RelaySettings settings;
    // The 4 s below outlast this limit, and the test sends nothing in that time. Being in a
    // session does not by itself spare a phone: the host in the test above was in one and was
    // still let go at a limit of 0.5 s.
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
    // The bytes go out as they stand on the given channel; counter is the key under which the
    // relay has to book the drop.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint8_t channel;
        const char* counter;
    };
    // It starts like a Send, which outside a session has a counter of its own. That it must be
    // booked as "too_large" means size is judged first.
    const std::vector<std::uint8_t> big(relay::MAX_MESSAGE_BYTES + 1, std::uint8_t(Op::Send));
    // The first byte is the op, and in the cases with a name the next one is the name's length:
    // {Join, 10, 'a', 'b'} announces ten letters and carries two.
    const Case cases[] = {
        {"an unknown type", Bytes({200, 1, 2}), relay::RELIABLE_CHANNEL, "malformed"},
        {"a relay's answer sent to the relay", Bytes({int(Op::Hosted)}), relay::RELIABLE_CHANNEL,
         "malformed"},
        {"a name running past the end", Bytes({int(Op::Join), 10, 'a', 'b'}), relay::RELIABLE_CHANNEL,
         "malformed"},
        {"a name outside ASCII", Bytes({int(Op::Join), 2, 0xC3, 0xA9}), relay::RELIABLE_CHANNEL, "malformed"},
        {"bytes after the last field", Bytes({int(Op::Find), 1, 'g', 0}), relay::RELIABLE_CHANNEL,
         "malformed"},
        {"a player limit of zero", Bytes({int(Op::Host), 1, 'g', 0, 0}), relay::RELIABLE_CHANNEL,
         "malformed"},
        {"a request on the unreliable channel", Bytes({int(Op::Find), 1, 'g'}), relay::UNRELIABLE_CHANNEL,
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
    // One link serves all the cases, so none of them may cost the phone its connection: the cases
    // after it would then fail.
    RawPhone raw(relay);
    ASSERT_TRUE(relay.Until([&] { return raw.up; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases share the "malformed" counter, so the rise is measured from its value just
        // before the send. Waiting for the rise before the next case ties each drop to its own
        // message.
        const std::uint64_t before = relay.Drops(c.counter);
        ASSERT_TRUE(raw.link.Send(c.bytes, c.channel));
        ASSERT_TRUE(relay.Until([&] { return relay.Drops(c.counter) == before + 1; }));
    }
    // Still served: a well-formed request is answered.
    relay::Message find;
    // No session is open in this test, yet the look-up is answered with Found. The answer shows
    // that the relay still serves this link, not that a session matched.
    find.op = Op::Find;
    find.name = "game";
    ASSERT_TRUE(raw.link.Send(relay::Encode(find), relay::RELIABLE_CHANNEL));
    EXPECT_TRUE(relay.Until([&] { return raw.Heard(Op::Found); }));
    EXPECT_FALSE(raw.down);
}

TEST(RelayLoopbackTest, AMessageOverTheNetworkLibrarysLimitIsCountedAndItsSenderToldAtOnce) {
    LoopbackRelay relay;
    RawPhone raw(relay);
    ASSERT_TRUE(relay.Until([&] { return raw.up; }));
    // ENet would drop it unacknowledged while its sender resends it until the link dies.
    std::vector<std::uint8_t> huge(5000, std::uint8_t(relay::Op::Send));
    // Send takes the message; the refusal comes from the relay's side. The message one byte over
    // the relay's own limit in the test above left the link up, while this one ends it, and within
    // 2 s.
    ASSERT_TRUE(raw.link.Send(huge, relay::RELIABLE_CHANNEL));
    ASSERT_TRUE(relay.Until([&] { return raw.down; }, 2.0));
    EXPECT_EQ(raw.why, reason::MESSAGE_TOO_LARGE);
    EXPECT_EQ(relay.Drops("too_large"), 1u);
}

TEST(RelayLoopbackTest, APhoneThatAcknowledgesNothingIsLetGoOnceItsQueueRunsOverItsBudget) {
    RelaySettings settings;
    // The queue budget is small and the packet rate lies far above the 2000 requests sent, so the
    // queue is the limit that runs out first.
    settings.maxQueuedBytes = 64 * 1024;
    settings.maxPacketsPerSecond = 100000;
    LoopbackRelay relay(settings);
    Phone& bystander = relay.AddPhone();
    // Gives the look-ups a session to find, and stands for the phones that must not suffer from
    // the frozen one.
    bystander.link->HostSession("game", "host phone", 4);
    RawPhone raw(relay);
    ASSERT_TRUE(relay.Until([&] { return raw.up && bystander.Saw(TransportEventKind::SessionCreated); }));
    // Each look-up costs it a byte or two; each answer costs the relay a queued packet.
    raw.frozen = true;
    relay::Message find;
    find.op = relay::Op::Find;
    find.name = "game";
    const auto request = relay::Encode(find);
    // Spread over 2000 answers, the budget of 65536 bytes comes to about 33 bytes each;
    // unacknowledged answers that take more than that on average run it over.
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(raw.link.Send(request, relay::RELIABLE_CHANNEL));
    ASSERT_TRUE(relay.Until([&] { return relay.Drops("queue_full") == 1; }, 3.0));
    EXPECT_EQ(relay.relay->Counters().phones, 1);
    relay.For(0.3);
    EXPECT_FALSE(bystander.Saw(TransportEventKind::RelayLost));
    // Still one after another 0.3 s: letting the phone go is counted once.
    EXPECT_EQ(relay.Drops("queue_full"), 1u);
}

TEST(RelayLoopbackTest, OneAddressHasOnlyItsShareOfPhonesAndSessionsAndTheRefusedAreToldWhy) {
    RelaySettings settings;
    // The phones share the loopback address, so these limits apply to them together. All three get
    // on the relay, but only two get a session.
    settings.maxPhonesPerAddress = 3;
    settings.maxSessionsPerAddress = 2;
    LoopbackRelay relay(settings);
    std::vector<Phone*> hosts;
    for (int i = 0; i < 3; ++i) {
        hosts.push_back(&relay.AddPhone());
        hosts.back()->link->HostSession("game " + std::to_string(i), "phone", 4);
    }
    ASSERT_TRUE(relay.Until([&] { return hosts[2]->Saw(TransportEventKind::SessionCreateFailed); }));
    EXPECT_EQ(hosts[2]->Events(TransportEventKind::SessionCreateFailed)[0].reason,
              reason::TOO_MANY_SESSIONS_FROM_NETWORK);
    EXPECT_EQ(relay.Drops("address_sessions"), 1u);

    // Put together by hand, since this link is expected to be refused. Being in relay.phones gets
    // it polled by Until, and because the vector holds pointers, the reference stays good when
    // another phone is added.
    relay.phones.push_back(std::make_unique<Phone>());
    Phone& fourth = *relay.phones.back();
    fourth.link = CreateRelayTransport(relay.address());
    fourth.link->ConnectRelay();
    ASSERT_TRUE(relay.Until([&] { return fourth.Saw(TransportEventKind::RelayConnectFailed); }));
    EXPECT_EQ(fourth.Events(TransportEventKind::RelayConnectFailed)[0].reason, reason::TOO_MANY_FROM_NETWORK);
    EXPECT_EQ(relay.Drops("address_phones"), 1u);

    // A host that leaves gives back its place and its session's.
    hosts[0]->link->Leave();
    // Leaving takes the host off the relay too, so the count falls from three phones to two. The
    // next phone needs both places it gives back, one for its link and one for its session.
    ASSERT_TRUE(relay.Until([&] { return relay.relay->Counters().phones == 2; }));
    Phone& next = relay.AddPhone();
    next.link->HostSession("game 3", "phone", 4);
    EXPECT_TRUE(relay.Until([&] { return next.Saw(TransportEventKind::SessionCreated); }));
}

TEST(RelayLoopbackTest, AFullRelayTellsANewPhoneSoAndAPhoneInNoSessionIsLetGoInTime) {
    RelaySettings settings;
    settings.maxSessions = 1;
    settings.maxPeersPerSession = 1; // room for 1 + 64 phones
    // Above the 66 phones used here, so that the relay's total, not the share of one address,
    // refuses the last.
    settings.maxPhonesPerAddress = 100;
    settings.joinWithinSeconds = 3.0;
    LoopbackRelay relay(settings);
    Phone& host = relay.AddPhone();
    host.link->HostSession("game", "phone", 1);
    // 64 phones that join nothing; with the host they make 65 and fill the relay.
    for (int i = 1; i < 65; ++i)
        relay.AddPhone();
    // The 66th phone has to ask before the first of the 64 has used up its 3 s without a session,
    // or it would find a free place.
    relay.phones.push_back(std::make_unique<Phone>());
    Phone& late = *relay.phones.back();
    late.link = CreateRelayTransport(relay.address());
    late.link->ConnectRelay();
    ASSERT_TRUE(relay.Until([&] { return late.Saw(TransportEventKind::RelayConnectFailed); }));
    EXPECT_EQ(late.Events(TransportEventKind::RelayConnectFailed)[0].reason, reason::RELAY_FULL);
    EXPECT_EQ(relay.Drops("relay_full"), 1u);

    // The 64 that only hold a place go; the host stays.
    ASSERT_TRUE(relay.Until([&] { return relay.Drops("no_session") == 64; }, 6.0));
    // phones[0] is the host, so phones[1] is the first of those that only held a place.
    EXPECT_EQ(relay.phones[1]->Events(TransportEventKind::RelayLost).at(0).reason,
              reason::NO_SESSION_IN_TIME);
    // Having a session of its own is enough to meet the deadline, even with nobody else in it.
    EXPECT_FALSE(host.Saw(TransportEventKind::RelayLost));
}

TEST(RelayLoopbackTest, APhoneOfAnotherProtocolVersionOrWithoutAGreetingIsRefused) {
    LoopbackRelay relay;
    relay::Message hello;
    hello.op = relay::Op::Hello;
    hello.magic = relay::MAGIC;
    // One thing is wrong at a time: here the version with the right magic, below the magic with
    // the right version. Encode makes separate bytes for each phone, so hello can be changed and
    // used again.
    hello.version = relay::PROTOCOL_VERSION + 1;
    RawPhone newer(relay, relay::Encode(hello));
    hello.magic = relay::MAGIC + 1;
    hello.version = relay::PROTOCOL_VERSION;
    RawPhone stranger(relay, relay::Encode(hello));
    relay::Message find;
    find.op = relay::Op::Find;
    find.name = "game";
    // A well-formed request, but sent where the greeting belongs. The wait below goes by the
    // relay's counter for this phone, not by its down flag.
    RawPhone rude(relay, relay::Encode(find));
    ASSERT_TRUE(relay.Until([&] { return newer.down && stranger.down && relay.Drops("not_greeted") == 1; }));
    EXPECT_FALSE(newer.up);
    // The reason names the version the phone offered, not the relay's own.
    EXPECT_NE(newer.why.find("protocol version " + std::to_string(relay::PROTOCOL_VERSION + 1) + " refused"),
              std::string::npos)
        << newer.why;
    EXPECT_EQ(relay.Drops("version"), 1u);
    EXPECT_EQ(stranger.why, reason::BAD_MAGIC);
    EXPECT_EQ(relay.Drops("bad_magic"), 1u);
    EXPECT_FALSE(rude.up);
}
