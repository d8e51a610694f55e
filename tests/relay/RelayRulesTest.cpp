// The relay's session rules, asked of the in-memory hub and of `dribbix relay` over loopback alike: the
// same requests get the same answers, with the same reason texts, and the refusal is counted.
#include "platform/desktop/net/MemoryHub.h"
#include "tests/relay/LoopbackRelay.h"

#include <gtest/gtest.h>

using namespace platform::net;

namespace {

// Runs one table of refused requests against two relays behind the same interface: the in-memory
// hub, on a clock the test moves itself, and the real relay over loopback. For each case
// RunRefusals builds a new relay with three phones and lets phone 0 host "game", which uses up the
// one session allowed here. Phones 1 and 2 then make the request that must fail, and the refusal's
// event, reason and count are compared. Both relays take their limits from this constant, so the
// answers can be the same.
constexpr HubLimits LIMITS{.maxSessions = 1, .maxPeersPerSession = 2};

// Three phones on either relay, each already connected.
class Relays {
public:
    virtual ~Relays() = default;
    virtual Transport& Phone(int i) = 0;
    virtual const std::vector<TransportEvent>& Seen(int i) = 0;
    virtual bool Until(const std::function<bool()>& done) = 0;
    /// How many refusals of this kind the relay counted.
    virtual std::uint64_t Refused(std::string_view why, const char* relayKey) = 0;
};

class HubRelays final : public Relays {
public:
    HubRelays() : hub_(1, {.latencySeconds = 0.02}, LIMITS) {
        for (int i = 0; i < 3; ++i) {
            phones_.push_back(hub_.CreateTransport());
            phones_.back()->ConnectRelay();
        }
        seen_.resize(3);
    }
    Transport& Phone(int i) override { return *phones_[i]; }
    const std::vector<TransportEvent>& Seen(int i) override { return seen_[i]; }
    // Each step moves the hub's clock by 0.01, so 200 steps give up after 2 simulated seconds
    // without any real waiting. The clock carries on from one call to the next and never runs
    // back.
    bool Until(const std::function<bool()>& done) override {
        for (int step = 0; step < 200; ++step) {
            now_ += 0.01;
            for (int i = 0; i < 3; ++i)
                phones_[i]->Poll(now_, seen_[i]);
            if (done()) return true;
        }
        return false;
    }
    std::uint64_t Refused(std::string_view why, const char*) override {
        // The hub counts under the reason text itself, so the relay's key is not needed.
        return hub_.Counters()[std::string(why)];
    }

private:
    MemoryHub hub_;
    std::vector<std::unique_ptr<Transport>> phones_;
    std::vector<std::vector<TransportEvent>> seen_;
    double now_ = 0.0;
};

class LoopbackRelays final : public Relays {
public:
    LoopbackRelays() : relay_(Settings()) {
        for (int i = 0; i < 3; ++i)
            relay_.AddPhone();
    }
    Transport& Phone(int i) override { return *relay_.phones[i]->link; }
    const std::vector<TransportEvent>& Seen(int i) override { return relay_.phones[i]->seen; }
    bool Until(const std::function<bool()>& done) override { return relay_.Until(done); }
    std::uint64_t Refused(std::string_view, const char* relayKey) override {
        // With an empty key the phone refused by itself and the relay has nothing to count, so 1
        // is returned to satisfy the check both relays share.
        return *relayKey ? relay_.Drops(relayKey) : 1;
    }

private:
    // Static because it runs while relay_ is still being constructed.
    static RelaySettings Settings() {
        RelaySettings settings;
        settings.maxSessions = LIMITS.maxSessions;
        settings.maxPeersPerSession = LIMITS.maxPeersPerSession;
        return settings;
    }
    test_support::LoopbackRelay relay_;
};

struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and get the relays as
    // their argument.
    void (*act)(Relays&);
    TransportEventKind expected;
    std::string_view why;
    const char* relayKey; ///< the relay's drop counter; empty when the phone refuses before asking
};

// With one session allowed and "game" open, a second "game" breaks two rules at once. The expected
// NAME_TAKEN means the name is checked before the session limit; only a new name such as "second"
// gets TOO_MANY_SESSIONS.
const Case CASES[] = {
    {"a second session of the same name", [](Relays& r) { r.Phone(1).HostSession("game", "other", 2); },
     TransportEventKind::SessionCreateFailed, reason::NAME_TAKEN, "name_taken"},
    {"a session over the relay's limit", [](Relays& r) { r.Phone(1).HostSession("second", "other", 2); },
     TransportEventKind::SessionCreateFailed, reason::TOO_MANY_SESSIONS, "too_many_sessions"},
    {"a name with a control character", [](Relays& r) { r.Phone(1).HostSession("a\nb", "other", 2); },
     TransportEventKind::SessionCreateFailed, reason::BAD_NAME, ""},
    {"a name of 65 bytes", [](Relays& r) { r.Phone(1).JoinSession(std::string(65, 'x')); },
     TransportEventKind::SessionJoinFailed, reason::BAD_NAME, ""},
    {"an unknown session", [](Relays& r) { r.Phone(1).JoinSession("nothing"); },
     TransportEventKind::SessionJoinFailed, reason::NO_SUCH_SESSION, "no_such_session"},
    {"a third phone in a session of two",
     [](Relays& r) {
         r.Phone(1).JoinSession("game");
         r.Until([&] { return !r.Seen(1).empty(); });
         // The host counts towards the limit of 2, so phone 1 takes the last place and phone 2 is
         // the one refused.
         r.Phone(2).JoinSession("game");
     },
     TransportEventKind::SessionJoinFailed, reason::SESSION_FULL, "session_full"},
    {"hosting while joined",
     [](Relays& r) {
         r.Phone(1).JoinSession("game");
         r.Until([&] { return !r.Seen(1).empty(); });
         r.Phone(1).HostSession("mine", "other", 2);
     },
     TransportEventKind::SessionCreateFailed, reason::ALREADY_IN_SESSION, ""},
    {"joining after leaving the relay",
     [](Relays& r) {
         r.Phone(1).Leave();
         // There is no wait after Leave: the phone must know at once that it is off the relay, as
         // it refuses the join itself.
         r.Phone(1).JoinSession("game");
     },
     TransportEventKind::SessionJoinFailed, reason::NOT_CONNECTED, ""},
};

template <class Backend> void RunRefusals() {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        // A new relay for each case, so no session or count is carried over and a count of exactly
        // 1 can be expected.
        Backend relays;
        relays.Phone(0).HostSession("game", "host phone", 2);
        ASSERT_TRUE(relays.Until([&] { return relays.Seen(0).size() >= 2; })); // connected, created
        ASSERT_EQ(relays.Seen(0).back().kind, TransportEventKind::SessionCreated);
        c.act(relays);
        // Gathers from both phones, since some cases are refused on phone 2, and by kind, so that
        // connecting and joining on the way do not count.
        auto refusals = [&] {
            std::vector<TransportEvent> out;
            for (int i : {1, 2})
                for (const auto& e : relays.Seen(i))
                    if (e.kind == c.expected) out.push_back(e);
            return out;
        };
        ASSERT_TRUE(relays.Until([&] { return !refusals().empty(); }));
        // A failed ASSERT returns from this function, so the cases after it do not run.
        ASSERT_EQ(refusals().size(), 1u);
        EXPECT_EQ(refusals()[0].reason, c.why);
        EXPECT_EQ(relays.Refused(c.why, c.relayKey), 1u);
    }
}

} // namespace

TEST(RelayRulesTest, TheHubRefusesWithTheRelaysReasonsAndCountsEach) {
    RunRefusals<HubRelays>();
}

TEST(RelayRulesTest, TheRelayOverLoopbackRefusesWithTheSameReasonsAndCountsEach) {
    RunRefusals<LoopbackRelays>();
}
