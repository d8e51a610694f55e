// `dribbix sim lobby` as a player runs it: phones meet in one process through the real interface, the
// joining ones reading the host's code off its screen with their cameras. The same seed gives the same
// lobby; a fifth player gets the white colour and no row; joiners too old for the host stay on the
// loading screen, as the rules say.
#include "tests/support/BinaryTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using test_support::Outcome;

const char* const PHONE_KEYS[] = {"role",    "name",    "color",           "in_lobby",  "version_check",
                                  "scan_ms", "join_ms", "decode_attempts", "lobby_rows"};

class SimLobby : public test_support::BinaryTest {
protected:
    Outcome Lobby(std::vector<std::string> args) const {
        args.insert(args.begin(), {"sim", "lobby", "--json"});
        return RunBinary(args);
    }
    // The summary without what the wall clock decides.
    static nlohmann::json Repeatable(nlohmann::json summary) {
        summary.erase("wall_ms");
        return summary;
    }
};

TEST_F(SimLobby, ThreePhonesMeetAndTheSameSeedGivesTheSameLobby) {
    const Outcome first = Lobby({"--players", "3", "--seed", "5", "--qr-out", (dir_ / "code.png").string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto summary = nlohmann::json::parse(first.out);
    const std::string session = summary["session"];
    EXPECT_EQ(session.size(), 36u);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "code.png"));
    ASSERT_EQ(summary["phones"].size(), 3u);
    // Each phone lists the players in the order its own registry met them, the host first.
    const std::vector<std::string> names = {"Phone 1", "Phone 2", "Phone 3", "Player"};
    for (size_t i = 0; i < 3; ++i) {
        const auto& phone = summary["phones"][i];
        SCOPED_TRACE(phone.dump());
        for (const char* key : PHONE_KEYS)
            EXPECT_TRUE(phone.contains(key)) << key;
        EXPECT_EQ(phone["role"], i == 0 ? "host" : "client");
        const std::string name = "Phone " + std::to_string(i + 1);
        EXPECT_EQ(phone["name"], name);
        EXPECT_TRUE(phone["in_lobby"]);
        EXPECT_EQ(phone["version_check"], i == 0 ? "none" : "passed");
        std::vector<std::string> rows = phone["lobby_rows"];
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0], "Phone 1");
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, names);
        if (i > 0) {
            EXPECT_GE(int(phone["decode_attempts"]), 1);
            EXPECT_LE(double(phone["scan_ms"]), double(phone["join_ms"]));
        }
    }
    EXPECT_EQ(summary["phones"][0]["color"], (std::vector<double>{0.898, 0.224, 0.208, 1}));

    const Outcome second = Lobby({"--players", "3", "--seed", "5"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Repeatable(nlohmann::json::parse(second.out)), Repeatable(summary));
}

TEST_F(SimLobby, AFifthPlayerIsWhiteAndOnlyItsOwnListShowsIt) {
    const Outcome run = Lobby({"--players", "5", "--seed", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto phones = nlohmann::json::parse(run.out)["phones"];
    ASSERT_EQ(phones.size(), 5u);
    // Colours go by arrival at the host: the fifth to arrive is white, and the host's four rows are
    // full without it. Its own list shows it.
    const std::vector<double> WHITE = {1, 1, 1, 1};
    int white = 0;
    for (const auto& phone : phones) {
        SCOPED_TRACE(phone.dump());
        EXPECT_TRUE(phone["in_lobby"]);
        EXPECT_EQ(phone["lobby_rows"].size(), 4u);
        if (phone["color"] != WHITE) continue;
        ++white;
        const std::vector<std::string> own = phone["lobby_rows"];
        EXPECT_NE(std::find(own.begin(), own.end(), phone["name"]), own.end());
        for (const auto& row : phones[0]["lobby_rows"])
            EXPECT_NE(row, phone["name"]);
    }
    EXPECT_EQ(white, 1);
}

TEST_F(SimLobby, JoinersTooOldForTheHostStayOnTheLoadingScreen) {
    const Outcome run = Lobby({"--players", "2", "--seed", "3", "--app-version", "1.3.9"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto phones = nlohmann::json::parse(run.out)["phones"];
    EXPECT_TRUE(phones[0]["in_lobby"]);
    EXPECT_FALSE(phones[1]["in_lobby"]);
    EXPECT_EQ(phones[1]["version_check"], "you_update_game");
    EXPECT_TRUE(phones[1]["join_ms"].is_null());
    EXPECT_EQ(phones[0]["lobby_rows"], (std::vector<std::string>{"Phone 1", "Player", "Player", "Player"}));
}

TEST_F(SimLobby, PhonesInProcessesOfTheirOwnMeetThroughARelayOnLoopback) {
    const Outcome run = Lobby({"--players", "2", "--seed", "4", "--transport", "relay"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(std::string(summary["session"]).size(), 36u);
    ASSERT_EQ(summary["phones"].size(), 2u);
    for (const auto& phone : summary["phones"]) {
        EXPECT_TRUE(phone["in_lobby"]) << phone.dump();
        EXPECT_EQ(phone["lobby_rows"], (std::vector<std::string>{"Phone 1", "Phone 2", "Player", "Player"}));
    }
}

TEST_F(SimLobby, RefusesWhatItCannotPlay) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--players", "6", "--seed", "1"},
          {"--players", "1", "--seed", "1"},
          {"--players", "2"},
          {"--players", "2", "--seed", "1", "--app-version", "1."},
          {"--players", "2", "--seed", "1", "--transport", "pigeon"}}) {
        const Outcome run = Lobby(args);
        EXPECT_NE(run.exitCode, 0) << args.back();
        EXPECT_FALSE(run.err.empty());
    }
}

} // namespace
