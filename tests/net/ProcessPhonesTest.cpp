// Phones in separate processes over real sockets: `dribbix relay --listen 127.0.0.1:0` and three
// `dribbix netphone` processes. They create characters, replicate names and scores and a global event,
// a late joiner catches up, a phone killed with SIGKILL is detached everywhere once the link's time-out has
// passed, and the host's departure closes the session for the rest. Every wait is bounded.
#include "platform/desktop/net/relay/Enet.h"
#include "tests/support/BinaryTest.h"
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using test_support::ChildProcess;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The id a phone's report gives a character of that name ("character ID name=NAME ...").
std::string CharacterId(ChildProcess& phone, const std::string& name) {
    const std::string line = phone.LineWith(" name=" + name + " ");
    if (line.size() < 10) return {};
    return line.substr(10, line.find(' ', 10) - 10);
}

} // namespace

TEST(ProcessPhonesTest, ThreePhonesInTheirOwnProcessesPlayThroughARelay) {
    const std::string binary = test_support::BuiltBinary();
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    ChildProcess relay({binary, "relay", "--listen", "127.0.0.1:0", "--status-every", "0"});
    ASSERT_TRUE(relay.started());
    ASSERT_TRUE(relay.Saw("listening on 127.0.0.1:", 10));
    const std::string line = relay.LineWith("listening on ");
    const std::string address = line.substr(std::string("listening on ").size());
    const std::string session = "6f1c2f9e-3a55-4b0e-9b8e-2d7a4c1b9e01";
    auto phone = [&](const std::string& name, bool host) {
        std::vector<std::string> args{binary,  "netphone", "--relay", address,     "--session",
                                      session, "--name",   name,      "--seconds", "60"};
        if (host) args.push_back("--host");
        return std::make_unique<ChildProcess>(args);
    };

    auto host = phone("host", true);
    ASSERT_TRUE(host->Saw("hosting"));
    auto a = phone("a", false);
    ASSERT_TRUE(a->Saw("connected"));
    host->Send("character Hana");
    a->Send("character Ari");
    ASSERT_TRUE(a->Saw(" name=Hana score=0"));
    ASSERT_TRUE(host->Saw(" name=Ari score=0"));
    a->Send("score 12");
    host->Send("smoke");
    ASSERT_TRUE(host->Saw(" name=Ari score=12"));
    ASSERT_TRUE(a->Saw("event [SmokeBonusEvent]"));
    ASSERT_TRUE(host->Saw("event [SmokeBonusEvent]"));

    // A late joiner gets both characters with their current state.
    auto late = phone("late", false);
    ASSERT_TRUE(late->Saw("connected"));
    EXPECT_TRUE(late->Saw(" name=Hana score=0"));
    EXPECT_TRUE(late->Saw(" name=Ari score=12"));
    late->Send("character Lu");
    ASSERT_TRUE(a->Saw(" name=Lu score=0"));

    // A phone killed outright is detached on every other phone once the link's time-out has passed (it
    // rides out shorter silences: a phone in a tunnel comes back).
    const std::string ari = CharacterId(*host, "Ari");
    ASSERT_FALSE(ari.empty());
    a->Kill();
    const double killedAt = Now();
    const double timeout = platform::net::relay::LINK_TIMEOUT_MS / 1000.0;
    EXPECT_TRUE(host->Saw("detached " + ari, timeout + 8));
    EXPECT_TRUE(late->Saw("detached " + ari, 8));
    EXPECT_GE(Now() - killedAt, timeout - 1.0) << "not before the time-out";
    ::testing::Test::RecordProperty("killed_phone_detached_after_s", std::to_string(Now() - killedAt));

    // The host leaving closes the session for the rest.
    host->Send("quit");
    EXPECT_EQ(host->Wait(5), 0);
    EXPECT_TRUE(late->Saw("closed ", 5));
    late->Send("quit");
    EXPECT_EQ(late->Wait(5), 0);
}
