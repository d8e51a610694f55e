// A phone's link to its relay tries again when no answer comes, each wait longer than the last, counted
// in wall time: a relay that comes up late is reached, and with none at all the phone says so once its
// give-up time has passed, not before.
#include "engine/core/Log.h"
#include "platform/desktop/net/RelayServer.h"
#include "platform/desktop/net/RelayTransport.h"
#include "tests/relay/LoopbackRelay.h"

#include <gtest/gtest.h>
#include <optional>

using namespace platform::net;
using test_support::WallSeconds;

namespace {

std::uint16_t FreePort() {
    RelaySettings settings;
    settings.listen = {"127.0.0.1", 0};
    std::string error;
    return RelayServer::Open(settings, error)->address().port;
}

} // namespace

TEST(RelayConnectRetryTest, ARelayThatComesUpLateIsReachedAndNoRelayIsToldAfterTheGiveUpTime) {
    struct Case {
        const char* name;
        std::optional<double> relayUpAfter; // wall seconds; none: no relay ever
        double giveUpSeconds;
        bool connects;
    };
    const std::vector<Case> cases = {
        {"a relay up 4 s late", 4.0, 30.0, true},
        {"no relay", std::nullopt, 4.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        const std::uint16_t port = FreePort();
        auto link = CreateRelayTransport({"127.0.0.1", port}, c.giveUpSeconds);
        link->ConnectRelay();
        std::unique_ptr<RelayServer> relay;
        std::vector<TransportEvent> seen;
        const double start = WallSeconds();
        std::optional<double> answeredAfter;
        while (!answeredAfter && WallSeconds() - start < c.giveUpSeconds + 5.0) {
            if (c.relayUpAfter && !relay && WallSeconds() - start >= *c.relayUpAfter) {
                RelaySettings settings;
                settings.listen = {"127.0.0.1", port};
                std::string error;
                relay = RelayServer::Open(settings, error);
                ASSERT_TRUE(relay) << error;
            }
            if (relay) relay->Serve(1);
            // A game's clock far ahead of the wall's changes nothing: the link keeps to the wall.
            link->Poll(1000.0 * (WallSeconds() - start), seen);
            for (const TransportEvent& e : seen)
                if (e.kind == TransportEventKind::RelayConnected ||
                    e.kind == TransportEventKind::RelayConnectFailed)
                    answeredAfter = WallSeconds() - start;
        }
        ASSERT_TRUE(answeredAfter);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().kind,
                  c.connects ? TransportEventKind::RelayConnected : TransportEventKind::RelayConnectFailed);
        EXPECT_GT(log.Count("trying again"), 0) << "tried more than once";
        if (!c.connects) {
            EXPECT_GE(*answeredAfter, c.giveUpSeconds - 0.1);
            EXPECT_NE(seen.back().reason.find("no relay answered"), std::string::npos) << seen.back().reason;
        }
    }
}
