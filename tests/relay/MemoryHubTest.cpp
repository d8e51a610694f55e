// The in-memory hub: the relay's session rules, delivery over a bad network, and repeatable runs.
#include "platform/desktop/net/MemoryHub.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace platform::net;

namespace {

// Steps a handful of transports against one hub on a made-up clock, so seconds of network time
// pass without waiting. A HubRun owns the hub and its phones: a test calls Gather to open and join
// a session, sends through the phones, then lets Step or Settle poll them and file what they
// report with its time. Events and PeerOf read that record, so a result can be seen only after a
// step. The longer runs number their datagrams, which tells lost, doubled and late ones apart.
constexpr double TICK = 0.05;
/// 10 % loss, 100 +- 30 ms, some duplicates and reordering.
constexpr LinkConditions BAD_NETWORK{.latencySeconds = 0.1,
                                     .jitterSeconds = 0.03,
                                     .lossShare = 0.1,
                                     .duplicateShare = 0.05,
                                     .reorderShare = 0.1};

// Phones on one hub, all polled at one clock; every event each phone saw, with the time it saw it.
struct HubRun {
    struct Seen {
        double at;
        TransportEvent event;
    };
    // Declared before the phones it made, so it is destroyed after them: members go in reverse
    // order.
    MemoryHub hub;
    std::vector<std::unique_ptr<Transport>> phones;
    std::vector<std::vector<Seen>> seen;
    double now = 0.0;

    // ConnectRelay is called at time 0 without a poll, so what comes of it is recorded from the
    // first Step on.
    explicit HubRun(int phoneCount, std::uint64_t seed = 1, LinkConditions conditions = {},
                    HubLimits limits = {})
        : hub(seed, conditions, limits) {
        for (int i = 0; i < phoneCount; ++i) {
            phones.push_back(hub.CreateTransport());
            seen.emplace_back();
            phones.back()->ConnectRelay();
        }
    }
    void Step(double seconds = TICK) {
        // The clock moves first and then stands still for the round, so two phones that hear
        // something in one round get the same time.
        now += seconds;
        for (std::size_t i = 0; i < phones.size(); ++i) {
            std::vector<TransportEvent> out;
            phones[i]->Poll(now, out);
            for (auto& event : out)
                seen[i].push_back({now, std::move(event)});
        }
    }
    void Settle(double seconds = 2.0) {
        // Rounding in t can add a step: ten additions of 0.05 may end just below 0.5, and
        // Settle(0.5) then takes eleven steps. Count on roughly the given time, not on an exact
        // number of polls.
        for (double t = 0; t < seconds; t += TICK)
            Step();
    }
    std::vector<TransportEvent> Events(std::size_t phone, TransportEventKind kind) const {
        std::vector<TransportEvent> out;
        for (const auto& s : seen[phone])
            if (s.event.kind == kind) out.push_back(s.event);
        return out;
    }
    /// Phone 0 hosts "game"; phones 1.. join it.
    void Gather(int maxPlayers = 8) {
        phones[0]->HostSession("game", "host phone", maxPlayers);
        // The session has to be open before the others ask for it. The second wait lets the joins
        // come back, which PeerOf relies on.
        Settle(0.5);
        for (std::size_t i = 1; i < phones.size(); ++i)
            phones[i]->JoinSession("game");
        Settle(0.5);
    }
    PeerId PeerOf(std::size_t phone) const {
        // Without a join at(0) throws and the test fails here; after a second join this would
        // still give the first id.
        return Events(phone, TransportEventKind::SessionJoined).at(0).peer;
    }
};

// Low byte first: 300 becomes {44, 1}, which Number turns back into 44 + 256. Two bytes hold 0 to
// 65535.
std::vector<std::uint8_t> Numbered(int n) {
    return {std::uint8_t(n & 0xFF), std::uint8_t(n >> 8)};
}
// Gives -1 for data that is not two bytes long, so events without a datagram can go through it
// too.
int Number(const std::vector<std::uint8_t>& data) {
    return data.size() == 2 ? data[0] | data[1] << 8 : -1;
}

} // namespace

TEST(MemoryHubTest, ALookUpFindsTheSessionWithItsPlayersAndAHostLeavingClosesItsSession) {
    HubRun run(3, 1, {.latencySeconds = 0.05});
    run.Gather(4);
    run.phones[1]->FindSession("game");
    run.phones[1]->FindSession("another game");
    run.Settle(0.2);
    // The look-ups are answered in the order they were asked, so lists[0] belongs to "game".
    const auto lists = run.Events(1, TransportEventKind::SessionList);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[1].sessions.empty());
    ASSERT_EQ(lists[0].sessions.size(), 1u);
    const SessionListing& listing = lists[0].sessions[0];
    EXPECT_EQ(listing.name, "game");
    EXPECT_EQ(listing.hostName, "host phone");
    EXPECT_EQ(listing.source, "relay");
    EXPECT_TRUE(listing.viaRelay);
    EXPECT_EQ(listing.players, 3);
    EXPECT_EQ(listing.maxPlayers, 4);
    ASSERT_EQ(run.Events(0, TransportEventKind::PeerJoined).size(), 2u);

    // A datagram still in flight when the host leaves never reaches the closed session.
    run.phones[0]->Send(run.PeerOf(1), Delivery::Reliable, Numbered(1));
    run.phones[0]->Leave();
    run.Settle(0.5);
    for (std::size_t client : {1u, 2u}) {
        const auto closed = run.Events(client, TransportEventKind::SessionClosed);
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(closed[0].reason, reason::HOST_LEFT);
        EXPECT_TRUE(run.Events(client, TransportEventKind::Received).empty());
    }
    EXPECT_TRUE(run.hub.Sessions().empty());
    EXPECT_FALSE(run.phones[1]->Send(HOST_PEER, Delivery::Reliable, Numbered(2)));
}

TEST(MemoryHubTest, AClientLeavingOrKickedIsToldToTheHostAndSendsNoMore) {
    HubRun run(3, 1, {.latencySeconds = 0.05});
    run.Gather();
    const PeerId kicked = run.PeerOf(2);
    run.phones[1]->Leave();
    run.phones[0]->Kick(kicked, "cheating");
    run.Settle(0.5);
    // The host hears of both in the order of the calls, and its own kick comes back to it as a
    // PeerLeft.
    const auto left = run.Events(0, TransportEventKind::PeerLeft);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].reason, reason::LEFT);
    EXPECT_EQ(left[1].peer, kicked);
    EXPECT_EQ(left[1].reason, "kicked: cheating");
    ASSERT_EQ(run.Events(2, TransportEventKind::SessionClosed).size(), 1u);
    EXPECT_EQ(run.Events(2, TransportEventKind::SessionClosed)[0].reason, "kicked: cheating");
    EXPECT_FALSE(run.phones[2]->Send(HOST_PEER, Delivery::Unreliable, Numbered(1)));
    EXPECT_EQ(run.hub.Sessions().at(0).players, 1);
}

TEST(MemoryHubTest, OverABadNetworkReliableArriveOnceInOrderAndUnreliableMayNot) {
    // Both directions at once.
    HubRun run(2, 42, BAD_NETWORK);
    run.Gather();
    const PeerId client = run.PeerOf(1);
    const double start = run.now;
    constexpr int COUNT = 400;
    // Number n goes out at start + n * TICK, so the latency check below works the send time back
    // out of the number. Number 10 leaves at start + 0.5 and may not be seen before start + 0.57;
    // the 1e-9 takes up rounding in the summed clock.
    for (int n = 0; n < COUNT; ++n) {
        ASSERT_TRUE(run.phones[0]->Send(client, Delivery::Reliable, Numbered(n)));
        ASSERT_TRUE(run.phones[1]->Send(HOST_PEER, Delivery::Unreliable, Numbered(n)));
        run.Step();
    }
    run.Settle(3.0);

    std::vector<int> reliable;
    for (const auto& s : run.seen[1])
        if (s.event.kind == TransportEventKind::Received) {
            EXPECT_EQ(s.event.peer, HOST_PEER);
            EXPECT_EQ(s.event.delivery, Delivery::Reliable);
            reliable.push_back(Number(s.event.data));
            // Nothing arrives before the latency, less the jitter, has passed.
            EXPECT_GE(s.at - start - TICK * Number(s.event.data), 0.07 - 1e-9);
        }
    std::vector<int> expected(COUNT);
    for (int n = 0; n < COUNT; ++n)
        expected[n] = n;
    // One comparison covers loss, doubling and order.
    EXPECT_EQ(reliable, expected);

    std::map<int, int> copies;
    int outOfOrder = 0, last = -1;
    for (const auto& e : run.Events(0, TransportEventKind::Received)) {
        EXPECT_EQ(e.peer, client);
        EXPECT_EQ(e.delivery, Delivery::Unreliable);
        const int n = Number(e.data);
        ++copies[n];
        // last is the highest number so far: after 3, 5, 4 the 4 counts as late and last stays 5.
        // A second 5 does not count, but a late copy of an earlier number does.
        if (n < last) ++outOfOrder;
        last = std::max(last, n);
    }
    const int lost = COUNT - int(copies.size());
    // Counts the numbers that came more than once, not the extra copies.
    int duplicated = 0;
    for (const auto& [n, count] : copies)
        duplicated += count > 1;
    // A loss of one in ten makes about 40 of 400; the bounds of 20 and 80 leave room for chance.
    EXPECT_GT(lost, COUNT / 20);
    EXPECT_LT(lost, COUNT / 5);
    // Reliable datagrams cross the same bad network the other way, so this holds only while their
    // losses stay out of the counter.
    EXPECT_EQ(run.hub.Counters()["lost"], lost);
    EXPECT_GT(duplicated, 0);
    EXPECT_GT(outOfOrder, 0);
}

TEST(MemoryHubTest, TheSameSeedAndCallsGiveTheSameEventsAndAnotherSeedDoesNot) {
    auto trace = [&](std::uint64_t seed) {
        HubRun run(3, seed, BAD_NETWORK);
        run.Gather();
        for (int n = 0; n < 100; ++n) {
            // Phones 1 and 2 take turns, and numbers divisible by 3 go reliably: 0 from phone 1
            // and 3 from phone 2 are reliable, 1 from phone 2 is not.
            run.phones[1 + n % 2]->Send(HOST_PEER, n % 3 ? Delivery::Unreliable : Delivery::Reliable,
                                        Numbered(n));
            run.phones[0]->Send(run.PeerOf(1), Delivery::Unreliable, Numbered(n));
            run.Step();
        }
        run.Settle();
        std::vector<std::string> lines;
        for (std::size_t phone = 0; phone < run.seen.size(); ++phone)
            for (const auto& s : run.seen[phone])
                lines.push_back(std::to_string(phone) + " " + std::to_string(s.at) + " " +
                                std::to_string(int(s.event.kind)) + " " + std::to_string(s.event.peer) + " " +
                                std::to_string(Number(s.event.data)));
        return lines;
    };
    const auto first = trace(7);
    // 200 datagrams go out; the floor keeps two nearly empty traces from passing as equal.
    EXPECT_GT(first.size(), 150u);
    EXPECT_EQ(first, trace(7));
    EXPECT_NE(first, trace(8));
}

TEST(MemoryHubTest, DatagramsOverTheLimitAreRefusedNotSplit) {
    HubRun run(2);
    run.Gather();
    // One byte over the limit is refused; after pop_back the same buffer sits exactly on the limit
    // and passes.
    std::vector<std::uint8_t> big(run.phones[1]->MaxDatagramBytes() + 1, 7);
    EXPECT_FALSE(run.phones[1]->Send(HOST_PEER, Delivery::Unreliable, big));
    big.pop_back();
    EXPECT_TRUE(run.phones[1]->Send(HOST_PEER, Delivery::Unreliable, big));
    run.Settle(0.2);
    ASSERT_EQ(run.Events(0, TransportEventKind::Received).size(), 1u);
    EXPECT_EQ(run.Events(0, TransportEventKind::Received)[0].data.size(), MAX_DATAGRAM_BYTES);
    EXPECT_EQ(run.hub.Counters()[std::string(reason::TOO_LARGE)], 1);
}
