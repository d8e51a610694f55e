// `dribbix sim` as a player runs it: the built binary plays the first level with a good bot in a fresh
// data folder; the progress it stores is read back from the SQLite
// file through the scrambled getters. The same seed plays the same game again, and bad input is
// refused with a message.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/PlayerPrefsHandler.h"
#include "tests/support/BinaryTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using H = game::PlayerPrefsHandler;

namespace {

using test_support::Outcome;

// The keys of one game's summary.
const char* const SUMMARY_KEYS[] = {"mode",    "level",   "size",   "ball",      "seed",      "result",
                                    "score",   "target",  "stars",  "xp_gained", "time_left", "throws",
                                    "baskets", "bonuses", "frames", "wall_ms",   "frame_us"};

// Each test gets its own empty dir_ from BinaryTest, and the tests that need stored progress make
// several runs on one data folder inside it. Every run is a separate process that has ended when
// its Outcome is returned, so its database can then be opened here.
class SimCommand : public test_support::BinaryTest {
protected:
    // The list is taken by value because the subcommand has to be put in front of the caller's
    // arguments.
    Outcome Sim(std::vector<std::string> args) const {
        args.insert(args.begin(), "sim");
        return RunBinary(args);
    }
    // Size and ball stay fixed so that runs differ only in level, folder, seed and skill. The
    // skill is text and reaches the command line exactly as written, such as "0.3".
    std::vector<std::string> Adventure(const std::string& level, const fs::path& data, uint64_t seed,
                                       const std::string& skill) const {
        return {
            "adventure",          "--level", level, "--size", "floor",      "--ball",     "classic", "--seed",
            std::to_string(seed), "--skill", skill, "--json", "--data-dir", data.string()};
    }
};

// A returning player's folder with enough play time in it opens the menu with the rating prompt over the
// buttons: the bot puts it off and plays on.
TEST_F(SimCommand, TheBotPutsOffTheRatingPromptAndPlays) {
    // Both runs share this folder: the first one creates the prefs.sqlite that is edited in
    // between.
    const fs::path data = dir_ / "data";
    ASSERT_EQ(Sim(Adventure("LEVEL_CLASSIC", data, 4, "1")).exitCode, 0); // past the first start's welcome
    {
        // The inner scope drops this test's pointer to the store before the second process opens
        // the same file.
        std::shared_ptr<engine::PrefStore> store(
            engine::SqlitePrefStore::Open((data / "prefs.sqlite").string()));
        // Checked before SetStore, so a failed open ends the test with the global store untouched.
        ASSERT_TRUE(store);
        engine::PlayerPrefs::SetStore(store);
        H::SetInt_Encyrpted(H::SECONDS_PLAYED_FOR_RATE_US, 2700);
        // PlayerPrefs holds one store for the whole test process, so it is detached before the
        // game runs again and before another test can use it.
        engine::PlayerPrefs::SetStore(nullptr);
    }
    // The arguments repeat the first run's, so what differs is the stored state: the first game's
    // progress and the play time written above.
    const Outcome run = Sim(Adventure("LEVEL_CLASSIC", data, 4, "1"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["result"], "success");
}

TEST_F(SimCommand, AGoodBotWinsTheFirstLevelAndItsProgressIsStored) {
    const fs::path data = dir_ / "data";
    const Outcome run = Sim(Adventure("LEVEL_CLASSIC", data, 4, "1"));
    // ASSERT stops here on failure, because parsing output that is not JSON would throw and hide
    // the binary's own error text.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = nlohmann::json::parse(run.out);
    for (const char* key : SUMMARY_KEYS)
        EXPECT_TRUE(summary.contains(key)) << key;
    EXPECT_EQ(summary["mode"], "adventure");
    EXPECT_EQ(summary["level"], "LEVEL_CLASSIC");
    // The numbers below are checked as those of a won game, so any other result ends the test
    // here.
    ASSERT_EQ(summary["result"], "success");
    const int score = summary["score"], stars = summary["stars"], xp = summary["xp_gained"];
    EXPECT_GE(score, int(summary["target"]));
    EXPECT_GE(stars, 1);
    // Experience is the score times one more than the stars: 120 points with 2 stars give 120 * 3
    // = 360.
    EXPECT_EQ(xp, score * (1 + stars));
    EXPECT_GE(int(summary["throws"]), int(summary["baskets"]));
    // Without this, a game with no throws would pass the line above as 0 >= 0.
    EXPECT_GT(int(summary["baskets"]), 0);

    {
        std::shared_ptr<engine::PrefStore> store(
            engine::SqlitePrefStore::Open((data / "prefs.sqlite").string()));
        ASSERT_TRUE(store);
        engine::PlayerPrefs::SetStore(store);
        // A win opens just the following level; the one after that stays at 0 until the second
        // level is won too.
        EXPECT_EQ(H::GetInt_Encyrpted(H::SCENE_CLASSIC_SENIOR_UNLOCKED), 1);
        EXPECT_EQ(H::GetInt_Encyrpted(H::SCENE_CLASSIC_TORVEL_UNLOCKED), 0);
        EXPECT_EQ(H::GetInt_Encyrpted(H::SCENE_CLASSIC_STAR_COUNT), stars);
        // The stored value is a running total. It equals this game's gain because the folder
        // started empty.
        EXPECT_EQ(H::GetInt_Encyrpted(H::XP), xp);
        EXPECT_EQ(H::GetInt_Encyrpted(H::WELCOME_MESSAGE_SHOWN), 1);
        engine::PlayerPrefs::SetStore(nullptr);
    }

    // The next run finds the unlocked level open; the one after it is still locked.
    const Outcome senior = Sim(Adventure("LEVEL_CLASSIC_SENIOR", data, 4, "1"));
    EXPECT_EQ(senior.exitCode, 0) << senior.err;
    EXPECT_EQ(nlohmann::json::parse(senior.out)["level"], "LEVEL_CLASSIC_SENIOR");
    const Outcome locked = Sim(Adventure("LEVEL_FOREST", data, 4, "1"));
    // A known level that is still locked exits with 1, whereas an unknown level name counts as a
    // wrong command line and exits with 2.
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_NE(locked.err.find("LEVEL_FOREST is locked"), std::string::npos) << locked.err;
}

TEST_F(SimCommand, TheBotAimsAtTheHoopOnBothPhonePaths) {
    for (const char* phone : {"android", "ios"}) {
        SCOPED_TRACE(phone);
        // Ball and skill are left to their defaults. Each platform has its own data folder, so the
        // second run does not inherit the first one's progress, and the variable is set for that
        // one process.
        const Outcome run = RunBinary({"sim", "adventure", "--level", "LEVEL_CLASSIC", "--size", "floor",
                                       "--seed", "4", "--json", "--data-dir", (dir_ / phone).string()},
                                      std::string("DRIBBIX_PLATFORM=") + phone);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto summary = nlohmann::json::parse(run.out);
        EXPECT_EQ(summary["result"], "success");
        EXPECT_EQ(summary["ball"], "classic"); // the default ball
        // Aim is judged by equality: a single missed throw makes baskets smaller than throws.
        EXPECT_EQ(summary["baskets"], summary["throws"]);
    }
}

TEST_F(SimCommand, SeveralLevelsArePlayedInARowThroughTheNextLevelButton) {
    const fs::path data = dir_ / "data";
    // No seed is passed, so both wins must hold for whichever seed is drawn, and stars and
    // experience are compared with the store rather than with fixed numbers.
    const Outcome run = Sim({"adventure", "--level", "LEVEL_CLASSIC", "--levels", "2", "--size", "floor",
                             "--json", "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = nlohmann::json::parse(run.out);
    ASSERT_TRUE(summary.contains("levels")) << run.out;
    ASSERT_EQ(summary["levels"].size(), 2u);
    const char* const played[] = {"LEVEL_CLASSIC", "LEVEL_CLASSIC_SENIOR"};
    // Summed over both games, since the store keeps one total: gains of 200 and 300 must read back
    // as 500.
    int xp = 0;
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(played[i]);
        const auto& level = summary["levels"][i];
        for (const char* key : SUMMARY_KEYS)
            EXPECT_TRUE(level.contains(key)) << key;
        EXPECT_EQ(level["level"], played[i]);
        EXPECT_EQ(level["result"], "success");
        EXPECT_EQ(level["seed"], summary["levels"][0]["seed"]); // one drawn seed for the run
        xp += int(level["xp_gained"]);
    }

    // The second level was won on the hoop the Next level button put up, and counted as such.
    std::shared_ptr<engine::PrefStore> store(engine::SqlitePrefStore::Open((data / "prefs.sqlite").string()));
    ASSERT_TRUE(store);
    engine::PlayerPrefs::SetStore(store);
    EXPECT_EQ(H::GetInt_Encyrpted(H::SCENE_CLASSIC_TORVEL_UNLOCKED), 1);
    EXPECT_EQ(H::GetInt_Encyrpted(H::SCENE_CLASSIC_SENIOR_STAR_COUNT), int(summary["levels"][1]["stars"]));
    EXPECT_EQ(H::GetInt_Encyrpted(H::XP), xp);
    engine::PlayerPrefs::SetStore(nullptr);
}

TEST_F(SimCommand, TheSameSeedPlaysTheSameGame) {
    std::vector<nlohmann::json> summaries;
    for (const char* folder : {"first", "second"}) {
        // Separate folders let both games start without stored progress; otherwise the second
        // would begin from what the first one saved.
        const Outcome run = Sim(Adventure("LEVEL_CLASSIC", dir_ / folder, 11, "0.3"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto summary = nlohmann::json::parse(run.out);
        summary.erase("wall_ms"); // the timings differ from run to run
        summary.erase("frame_us");
        summaries.push_back(summary);
    }
    // Whole objects are compared, the frame count included, so a new summary field that depends on
    // the wall clock has to be erased above as well.
    EXPECT_EQ(summaries[0], summaries[1]);
}

TEST_F(SimCommand, FreeStyleThrowsAsManyBallsAsAsked) {
    const Outcome run = Sim({"freestyle", "--throws", "4", "--size", "table", "--ball", "fury", "--seed", "2",
                             "--json", "--data-dir", (dir_ / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary["result"], "done");
    EXPECT_EQ(summary["throws"], 4);
    // Free style still writes these keys, but as null, so a reader must test for null before
    // converting them to numbers.
    EXPECT_TRUE(summary["target"].is_null());
    EXPECT_TRUE(summary["stars"].is_null());
}

TEST_F(SimCommand, BadInputIsRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::string data = (dir_ / "data").string();
    // Messages are matched as substrings, some just the option's name. The "nan" case matters
    // because NaN compares false with both ends of a range, so a plain below-or-above test would
    // accept it.
    const Case cases[] = {
        {{"adventure", "--level", "LEVEL_MOON", "--size", "floor", "--ball", "classic", "--seed", "1"},
         "unknown level 'LEVEL_MOON'"},
        {{"adventure", "--level", "LEVEL_CLASSIC", "--size", "huge", "--ball", "classic", "--seed", "1"},
         "--size"},
        {{"adventure", "--level", "LEVEL_CLASSIC", "--size", "floor", "--ball", "brick", "--seed", "1"},
         "--ball"},
        {{"adventure", "--level", "LEVEL_CLASSIC", "--size", "floor", "--seed", "-1"}, "--seed: '-1'"},
        {{"adventure", "--level", "LEVEL_CLASSIC", "--size", "floor", "--ball", "classic", "--seed", "1",
          "--skill", "2"},
         "--skill"},
        {{"adventure", "--level", "LEVEL_CLASSIC", "--size", "floor", "--skill", "nan"}, "--skill: 'nan'"},
        {{"adventure", "--level", "LEVEL_CLASSIC", "--size", "floor", "--levels", "0"}, "--levels"},
        {{"adventure", "--bogus"}, "unknown option '--bogus' for 'dribbix sim adventure'"},
        {{"freestyle", "--throws", "0", "--size", "floor", "--ball", "classic", "--seed", "1"}, "--throws"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data});
        const Outcome run = Sim(args);
        EXPECT_EQ(run.exitCode, 2); // a wrong command line
        // Refusals go to stderr alone, which keeps stdout empty for whoever parses it.
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

} // namespace
