// `dribbix sim multiplayer --processes`: a match of three phones, each its own process, through a relay
// on the loopback of a network namespace this test makes, where nftables drops a share of every UDP
// packet (each hop to or from the relay crosses the loopback once). Every phone must play every round,
// agree on the winners, end in the menu and keep its link. Where no namespace can be made the test fails
// with the reason: a loss test that did not run has not passed.
#include "tests/support/BinaryTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using test_support::Outcome;

/// The shell that makes the namespace (a user and network namespace, gone with its last process),
/// brings its loopback up and drops percent of the UDP packets on it, then runs what follows.
std::string InNamespaceWithLoss(int percent) {
    std::string rules = "ip link set lo up && nft add table inet loss && "
                        "nft add chain inet loss out '{ type filter hook output priority 0; }'";
    if (percent > 0)
        rules += " && nft add rule inet loss out oifname lo meta l4proto udp numgen random mod 100 '<' " +
                 std::to_string(percent) + " drop";
    return "PATH=\"$PATH:/usr/sbin:/sbin\" unshare --user --map-root-user --net sh -c " + std::string("\"") +
           rules + " && exec \\\"\\$0\\\" \\\"\\$@\\\"\"";
}

class SimMatchProcesses : public test_support::BinaryTest {};

} // namespace

TEST_F(SimMatchProcesses, ThreePhoneProcessesPlayTheMatchThroughLossOnTheirLoopback) {
    // Whether this machine lets the test make a namespace at all, and why not.
    const Outcome probe = RunBinary({"--version"}, InNamespaceWithLoss(0));
    ASSERT_EQ(probe.exitCode, 0) << "no network namespace with nftables could be made here: " << probe.err;

    for (const int percent : {0, 20}) {
        SCOPED_TRACE(std::to_string(percent) + " % loss");
        const std::string data = (dir_ / ("loss-" + std::to_string(percent))).string();
        const Outcome run =
            RunBinary({"--data-dir", data, "sim", "multiplayer", "--processes", "--players", "3", "--rounds",
                       "1", "--seed", "3", "--round-time", "8", "--size", "table", "--json"},
                      InNamespaceWithLoss(percent));
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        const auto summary = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(summary.is_object()) << run.out;
        EXPECT_TRUE(summary["winners_agree"]);
        ASSERT_EQ(summary["phones"].size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const auto& phone = summary["phones"][i];
            SCOPED_TRACE(phone.dump());
            EXPECT_EQ(phone["name"], "Phone " + std::to_string(i + 1));
            EXPECT_EQ(phone["scores"].size(), 1u);
            EXPECT_EQ(phone["ended_in"], "Menu");
            EXPECT_TRUE(phone["link_lost"].is_null());
            EXPECT_GE(int(phone["rounds_won"]), 0);
        }
        // Each phone's own score is the one the others decided on: their winners name the top scorers.
        const auto& round = summary["rounds"][0];
        int32_t best = 0;
        for (const auto& score : round["scores"])
            best = std::max(best, score.get<int32_t>());
        std::vector<std::string> top;
        for (size_t i = 0; i < 3; ++i)
            if (round["scores"][i] == best) top.push_back("Phone " + std::to_string(i + 1));
        EXPECT_EQ(round["winners"][0].get<std::vector<std::string>>(), top);
    }
}
