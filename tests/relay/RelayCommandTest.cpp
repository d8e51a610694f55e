// `dribbix relay` as a shell starts it: its first line names the port it took, phones meet through it,
// and SIGTERM or SIGINT ends it with a last status line, exit code 0 and the phones told why.
#include "platform/desktop/net/RelayTransport.h"
#include "platform/net/SessionRules.h"
#include "tests/relay/LoopbackRelay.h"
#include "tests/support/ChildProcess.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace platform::net;

namespace {

// The relay binary, its stdout read line by line with a time limit.
using RelayProcess = test_support::ChildProcess;

} // namespace

// Starts the built relay as a child process once for each signal and watches it from both ends:
// its stdout through the pipe, and its network side through a phone transport in this process. The
// port comes from the child's first line, so that line has to be read before a phone can connect.
// The phone then hosts a session, and the signal is sent only after a status line has counted it,
// because the last line is expected to show that session and phone.
TEST(RelayCommandTest, EndsCleanlyOnEitherSignalWithALastStatusLineAndThePhonesToldWhy) {
    const char* binary = std::getenv("DRIBBIX_BINARY");
    if (!binary || !std::filesystem::exists(binary))
        GTEST_SKIP() << "DRIBBIX_BINARY does not name the built binary";
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // Port 0 lets the system choose a free port, so runs side by side do not collide.
        RelayProcess relay({binary, "relay", "--listen", "127.0.0.1:0", "--status-every", "0.2"});
        ASSERT_TRUE(relay.started());
        const std::string first = relay.ReadLine(10.0);
        ASSERT_EQ(first.rfind("listening on 127.0.0.1:", 0), 0u) << first;
        const auto address = ParseRelayAddress(first.substr(std::string("listening on ").size()));
        ASSERT_TRUE(address && address->port != 0) << first;

        auto phone = CreateRelayTransport(*address);
        std::vector<TransportEvent> seen;
        // Looks through everything seen so far, so an event that came in during an earlier wait
        // still counts. After 5 seconds without a match it returns a default event, which the
        // callers' checks must tell from the real one.
        auto until = [&](TransportEventKind kind) {
            for (double end = test_support::WallSeconds() + 5.0; test_support::WallSeconds() < end;
                 usleep(2000)) {
                phone->Poll(test_support::WallSeconds(), seen);
                for (const auto& e : seen)
                    if (e.kind == kind) return e;
            }
            return TransportEvent{};
        };
        phone->ConnectRelay();
        ASSERT_EQ(until(TransportEventKind::RelayConnected).kind, TransportEventKind::RelayConnected);
        phone->HostSession("game", "host phone", 4);
        ASSERT_EQ(until(TransportEventKind::SessionCreated).kind, TransportEventKind::SessionCreated);
        std::string line;
        // Lines written before the session existed may still be waiting in the pipe, so they are
        // read past.
        while ((line = relay.ReadLine(2.0)).find("sessions=1 phones=1") == std::string::npos)
            ASSERT_FALSE(line.empty()) << "no status line showed the session";
        EXPECT_EQ(line.rfind("status ", 0), 0u) << line;

        relay.Signal(signal);
        const TransportEvent lost = until(TransportEventKind::RelayLost);
        EXPECT_EQ(lost.reason, reason::RELAY_STOPPED);
        std::string last;
        for (std::string next; !(next = relay.ReadLine(3.0)).empty();)
            last = next;
        EXPECT_EQ(relay.Wait(5.0), 0);
        // The space after phones=1 keeps a count such as phones=10 from matching.
        EXPECT_EQ(last.rfind("status sessions=1 phones=1 ", 0), 0u) << last;
    }
}
