// A game's way to its relay: without --relay the first game on a machine starts one inside itself on the
// local port and says so, and the next game finds that one; nothing starts before a link is asked for.
#include "platform/desktop/net/RelayAccess.h"
#include "engine/core/Log.h"
#include "platform/desktop/net/RelayServer.h"
#include "tests/relay/LoopbackRelay.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace platform::net;
using test_support::FreePort;

namespace {

// Runs real links and anchor stores against a relay on loopback and judges the outcome by events,
// callbacks and log lines. The loops here poll the links and stores alone, so the embedded relay
// has to answer without being served by the test. Waits run in wall time and give up after five
// seconds, so a relay that does not answer fails the test instead of hanging it.
bool Logged(const engine::LogCapture& log, const std::string& text) {
    const auto lines = log.Texts();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != l.npos; });
}

bool Connects(Transport& link) {
    link.ConnectRelay();
    std::vector<TransportEvent> seen;
    // The list is not cleared between polls, so old events are looked at again; that changes
    // nothing, since the first RelayConnected ends the search.
    for (double end = test_support::WallSeconds() + 5.0; test_support::WallSeconds() < end;) {
        link.Poll(test_support::WallSeconds(), seen);
        for (const auto& e : seen)
            if (e.kind == TransportEventKind::RelayConnected) return true;
    }
    return false;
}

} // namespace

TEST(RelayAccessTest, TheFirstGameStartsARelayOnTheLocalPortAndTheSecondFindsIt) {
    const std::uint16_t port = FreePort();
    engine::LogCapture log;
    // nullopt stands for a start without --relay. The order of the OpenTransport calls below
    // decides which game starts the relay.
    RelayAccess first(std::nullopt, port), second(std::nullopt, port);
    EXPECT_FALSE(first.embedded());
    EXPECT_TRUE(log.Texts().empty()); // nothing looked for yet

    auto firstLink = first.OpenTransport();
    EXPECT_TRUE(first.embedded());
    EXPECT_TRUE(Logged(log, "started one inside this game"));
    auto secondLink = second.OpenTransport();
    EXPECT_FALSE(second.embedded());
    EXPECT_TRUE(Logged(log, "using the relay already on 127.0.0.1:" + std::to_string(port)));
    EXPECT_TRUE(Connects(*firstLink));
    EXPECT_TRUE(Connects(*secondLink));

    // The embedded relay keeps the anchors for both games.
    auto hosting = first.OpenCloudAnchorStore(), resolving = second.OpenCloudAnchorStore();
    auto until = [&](const std::function<bool()>& done) {
        for (double end = test_support::WallSeconds() + 5.0; test_support::WallSeconds() < end && !done();) {
            hosting->Poll(test_support::WallSeconds());
            resolving->Poll(test_support::WallSeconds());
        }
        // Asked once more after the loop, so an answer that came with the last poll before the
        // deadline still counts.
        return done();
    };
    std::optional<platform::CloudAnchorAnswer> hosted, resolved;
    hosting->Host(platform::Pose{}, [&](const platform::CloudAnchorAnswer& a) { hosted = a; });
    ASSERT_TRUE(until([&] { return hosted.has_value(); }));
    ASSERT_TRUE(hosted->ok) << hosted->error;
    // The second game is given the id alone, so a good answer shows that the anchor came through
    // the relay both share.
    resolving->Resolve(hosted->cloudId, [&](const platform::CloudAnchorAnswer& a) { resolved = a; });
    ASSERT_TRUE(until([&] { return resolved.has_value(); }));
    ASSERT_TRUE(resolved);
    EXPECT_TRUE(resolved->ok) << resolved->error;
}

TEST(RelayAccessTest, ANamedRelayIsUsedAsItIs) {
    engine::LogCapture log;
    // The test opens no transport, so no relay has to listen at this address; the log line is
    // expected all the same.
    RelayAccess access(RelayAddress{"127.0.0.2", 4000});
    EXPECT_EQ(access.Address().Text(), "127.0.0.2:4000");
    EXPECT_FALSE(access.embedded());
    EXPECT_TRUE(Logged(log, "Relay: using 127.0.0.2:4000 (--relay)"));
}
