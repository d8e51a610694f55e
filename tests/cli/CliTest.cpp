// The binary's own surface, run as a player runs it: the version, the data folder's resolution, the
// console's log level and the preference dump.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/PlayerPrefsHandler.h"
#include "tests/support/BinaryTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

namespace fs = std::filesystem;
using H = game::PlayerPrefsHandler;

namespace {

using test_support::Outcome;

// Each test starts the built program as a separate process through Run and judges it only from
// outside: exit code, the two output streams, and the files it leaves behind. Test data lies
// beneath dir_, and HOME points there too, so a run that falls back to the default data folder
// stays inside the test's own tree. Tests that need stored preferences write them first through
// the game's own handler, let go of the store, and only then start the program on the same folder.
class Cli : public test_support::BinaryTest {
protected:
    /// Runs the binary with only the given data-folder variables set (HOME always points into the test's
    /// folder).
    Outcome Run(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
                const std::string& wrapper = {}) const {
        // Both variables are unset first, so a value in the shell that runs the tests cannot
        // decide which folder the program picks.
        std::string prefix =
            "env -u DRIBBIX_DATA_DIR -u XDG_DATA_HOME HOME=" + Quoted((dir_ / "home").string());
        // Assignments must follow the -u options, because env reads its options first. A variable
        // given here is therefore set again after being unset.
        for (const std::string& variable : environment)
            prefix += " " + Quoted(variable);
        // The wrapper goes in unquoted because it is several shell words. It must be a command
        // that takes the program and its arguments as its own trailing arguments.
        if (!wrapper.empty()) prefix += " " + wrapper;
        return RunBinary(args, prefix);
    }
};

TEST_F(Cli, VersionIsTheProjectVersionAndASubcommandIsRequired) {
    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // regex_match has to cover the whole output, so a suffix, a second line or a missing newline
    // fails.
    EXPECT_TRUE(std::regex_match(version.out, std::regex(R"(\d+\.\d+\.\d+\n)"))) << version.out;
    const Outcome bare = Run({});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_NE(bare.err.find("needs a command"), std::string::npos) << bare.err;
}

// Only the window loads the window's libraries: the other commands start without SDL and OpenGL, and
// without the QR reader that only a lobby needs (the dynamic loader lists what it loads when LD_DEBUG
// asks it to).
TEST_F(Cli, CommandsWithoutAWindowLoadNoWindowLibraries) {
    // The folder has to exist beforehand, since "prefs dump" exits with 1 when its data folder is
    // missing.
    fs::create_directories(dir_ / "data");
    const std::vector<std::vector<std::string>> commands = {
        {"--version"},
        {"--data-dir", (dir_ / "data").string(), "prefs", "dump"},
        {"sim", "adventure", "--help"},
        {"relay", "--help"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.back());
        const Outcome run = Run(command, {"LD_DEBUG=libs"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // This guards the checks below: if the loader printed nothing, no library name would be
        // found and they would all pass without testing anything.
        ASSERT_NE(run.err.find("libc.so"), std::string::npos) << "the loader listed nothing";
        // The names carry no version or ".so", so any release matches, and "libGL" also catches
        // names that merely begin with it, such as libGLX.
        for (const char* library : {"libSDL2", "libGL", "libimgui", "libZXing"})
            EXPECT_EQ(run.err.find(library), std::string::npos) << library;
    }
}

// Every candidate folder exists, so the store appears only in the one that was chosen.
TEST_F(Cli, TheDataFolderComesFromTheOptionThenTheEnvironmentThenTheDefaults) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> environment;
        fs::path expected;
    };
    const fs::path option = dir_ / "option", variable = dir_ / "variable", xdg = dir_ / "xdg";
    // The home path has to agree with the HOME that Run sets. The relative one is resolved against
    // the working folder, not dir_.
    const fs::path home = dir_ / "home" / ".local/share/dribbix", relative = "relative-xdg";
    for (const fs::path& folder : {option, variable, xdg / "dribbix", home, relative / "dribbix"})
        fs::create_directories(folder);
    const std::vector<Case> cases = {
        {"option over everything",
         {"--data-dir", option.string()},
         {"DRIBBIX_DATA_DIR=" + variable.string(), "XDG_DATA_HOME=" + xdg.string()},
         option},
        {"DRIBBIX_DATA_DIR",
         {},
         {"DRIBBIX_DATA_DIR=" + variable.string(), "XDG_DATA_HOME=" + xdg.string()},
         variable},
        {"XDG_DATA_HOME", {}, {"XDG_DATA_HOME=" + xdg.string()}, xdg / "dribbix"},
        {"home", {}, {}, home},
        // The XDG rules ignore a relative path: it would move with the working folder.
        {"relative XDG_DATA_HOME", {}, {"XDG_DATA_HOME=" + relative.string()}, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        // The case's own arguments stay in front, so --data-dir is read as an option of the
        // program itself and the subcommand follows it.
        args.insert(args.end(), {"prefs", "dump"});
        const Outcome run = Run(args, c.environment);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(fs::exists(c.expected / "prefs.sqlite"));
        EXPECT_FALSE(fs::exists(relative / "dribbix" / "prefs.sqlite"));
        // Two cases expect the home folder. Without this removal the relative XDG_DATA_HOME case
        // would find the store left by the case before it and pass whatever the program did.
        fs::remove(c.expected / "prefs.sqlite");
    }
    // This folder was made in the working folder, outside dir_, so it is removed by hand. The loop
    // uses only EXPECT checks, so a failed one still gets here.
    fs::remove_all(relative);
}

// A command that only reads does not make a folder to read from; one that writes makes it, parents too.
TEST_F(Cli, OnlyCommandsThatWriteCreateTheDataFolder) {
    const fs::path missing = dir_ / "no" / "such" / "folder";
    // The first element spells out its type so that the list's type can be deduced; the others can
    // then be plain brace lists.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"prefs", "dump"}, {"prefs", "repair"}, {"notifications"}}) {
        SCOPED_TRACE(command.front() + (command.size() > 1 ? " " + command[1] : ""));
        std::vector<std::string> args = {"--data-dir", missing.string()};
        args.insert(args.end(), command.begin(), command.end());
        const Outcome run = Run(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("there is no data folder at " + missing.string()), std::string::npos)
            << run.err;
        // Looking for the topmost missing parent shows that not even part of the path was made.
        EXPECT_FALSE(fs::exists(dir_ / "no"));
    }
    const Outcome game = Run({"--data-dir", missing.string(), "sim", "freestyle", "--throws", "1", "--size",
                              "table", "--seed", "1"});
    EXPECT_EQ(game.exitCode, 0) << game.err;
    EXPECT_TRUE(fs::exists(missing / "prefs.sqlite"));
}

// A settings file the game cannot use is said on the console, also when the game's log is not shown.
TEST_F(Cli, ARemoteSettingsFileThatIsNoJsonIsTold) {
    const fs::path settings = dir_ / "settings.json";
    // The object breaks off after a comma, so the file can be read but not parsed. The temporary
    // stream closes at the end of this statement, which puts the text on disk before the program
    // starts.
    std::ofstream(settings) << "{ \"AdSwitch\": 0,";
    const Outcome run = Run({"--data-dir", (dir_ / "data").string(), "--remote-settings", settings.string(),
                             "sim", "freestyle", "--throws", "1", "--size", "table", "--seed", "1"});
    // An unusable settings file does not stop the game: the run still ends with 0.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Remote settings file " + settings.string() + " not used"), std::string::npos)
        << run.err;
}

TEST_F(Cli, TheConsoleShowsLogLinesFromTheChosenLevelAndTheLogFileKeepsThemAll) {
    struct Case {
        std::vector<std::string> level;
        bool infoOnConsole;
    };
    const Case cases[] = {{{}, true}, {{"--log-level", "warning"}, false}, {{"--log-level", "debug"}, true}};
    for (const Case& c : cases) {
        // The address difference is the case's index, giving data0, data1 and data2, so each run
        // has its own log file. It depends on c being a reference into the array; a copy would
        // have an unrelated address.
        const fs::path data = dir_ / ("data" + std::to_string(&c - cases));
        std::vector<std::string> args = c.level;
        args.insert(args.end(), {"--data-dir", data.string(), "sim", "freestyle", "--throws", "1", "--size",
                                 "table", "--seed", "1", "--log"});
        const Outcome run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("[info] ") != std::string::npos, c.infoOnConsole) << run.err;
        // This holds for the "warning" case too, where the console shows no info line: the level
        // filters the console, not the file.
        EXPECT_NE(Read(data / "dribbix.log").find("[info] "), std::string::npos);
    }
    const Outcome bad = Run({"--log-level", "loud", "prefs", "dump"});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("--log-level"), std::string::npos) << bad.err;
}

TEST_F(Cli, AnEmptyDataFolderIsRefusedRatherThanTakenForTheDefault) {
    // The empty value is tried both before the subcommand and after it, as the option is accepted
    // in either place.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data-dir", "", "prefs", "dump"},
          std::vector<std::string>{"sim", "freestyle", "--size", "floor", "--ball", "classic", "--seed", "1",
                                   "--throws", "1", "--data-dir", ""}}) {
        SCOPED_TRACE(args.front());
        const Outcome run = Run(args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find("the data folder must not be empty"), std::string::npos) << run.err;
        // This is where the default would lead. The freestyle run is the telling one, because a
        // game creates its data folder while "prefs dump" does not.
        EXPECT_FALSE(fs::exists(dir_ / "home" / ".local/share/dribbix"));
    }
}

TEST_F(Cli, ThePhonesNameAndVersionAreCheckedAndTheVersionIsTheOneTheGameRuns) {
    struct Case {
        std::vector<std::string> option;
        const char* refusal; // null: accepted
    };
    // The refused values sit just outside the limits: "1." has 2 characters where 3 are needed,
    // the empty name has 0 where 1 is needed, and the last has 65 where 64 are allowed.
    const std::vector<Case> cases = {
        {{"--app-version", "1.3.9"}, nullptr},
        {{"--app-version", "1."}, "the application version must be 3 to 32 printable ASCII characters"},
        {{"--device-name", "Kitchen phone"}, nullptr},
        {{"--device-name", ""}, "the device name must be 1 to 64 printable ASCII characters"},
        {{"--device-name", std::string(65, 'x')},
         "the device name must be 1 to 64 printable ASCII characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option[0] + " '" + c.option[1] + "'");
        const fs::path data = dir_ / "phone";
        // All cases share this folder, so it is emptied to make sure the log read below comes from
        // this run alone.
        fs::remove_all(data);
        std::vector<std::string> args = {"--data-dir", data.string(), c.option[0], c.option[1]};
        for (const char* a :
             {"sim", "freestyle", "--size", "floor", "--ball", "classic", "--seed", "1", "--throws", "1"})
            args.push_back(a);
        const Outcome run = Run(args);
        if (c.refusal) {
            EXPECT_NE(run.exitCode, 0);
            EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.err;
        if (c.option[0] == "--app-version") {
            std::ifstream log(data / "dribbix.log");
            // The extra parentheses around the first iterator are needed: without them the line
            // would declare a function named text instead of reading the file.
            const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("App Version: " + c.option[1]), std::string::npos);
        }
    }
}

TEST_F(Cli, PrefsDumpShowsEveryKeyUnscrambledMissingOrDamaged) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    {
        auto store = std::shared_ptr<engine::PrefStore>(
            engine::SqlitePrefStore::Open((data / "prefs.sqlite").string()));
        ASSERT_TRUE(store);
        engine::PlayerPrefs::SetStore(store);
        H::SetInt_Encyrpted(H::XP, 1234);
        H::SetString_Encyrpted(H::USER_NAME, u"Ay\u015fe & %friends");
        // Writing to the store directly goes past the handler's scrambling, so these values are
        // stored exactly as given.
        store->SetString(H::FREE_STYLE_HIGH_SCORE, u"%a"); // ends inside its header
        store->SetString(H::SINGLE_INFO_SHOWN, u"12");     // no scrambled header at all
        H::SetInt_Encyrpted(H::MULTI_INFO_SHOWN, 1);
        H::SetInt_Encyrpted(H::RATE_US_DONE, 1);
        // The store is let go here and at the end of the block, before another process changes the
        // same file.
        engine::PlayerPrefs::SetStore(nullptr);
    }
    // Values that the store itself cannot hold as text: of the wrong type, and of an odd length.
    const std::string damage = "sqlite3 " + Quoted((data / "prefs.sqlite").string()) +
                               " \"UPDATE prefs SET value = 7 WHERE key = 'widp696IAHNvy'; "
                               "UPDATE prefs SET value = X'414243' WHERE key = 'vkwzUZXSSW104746'\"";
    // An UPDATE that matches no row also succeeds, so exit code 0 does not prove that anything was
    // damaged. The checks on MULTI_INFO_SHOWN and RATE_US_DONE do, as both were written properly
    // above.
    ASSERT_EQ(std::system(damage.c_str()), 0);
    const Outcome run = Run({"--data-dir", data.string(), "prefs", "dump", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = nlohmann::json::parse(run.out);
    // Every known key gets a row, including those never written, such as HAS_PLAYED, whose value
    // is null.
    ASSERT_EQ(rows.size(), H::KeyTable().size());
    std::map<std::string, nlohmann::json> byConstant;
    for (const auto& row : rows)
        byConstant[row["constant"]] = row;
    EXPECT_EQ(byConstant["XP"]["value"], "1234");
    EXPECT_EQ(byConstant["USER_NAME"]["value"], "Ay\u015fe & %friends");
    for (const char* damaged :
         {"FREE_STYLE_HIGH_SCORE", "SINGLE_INFO_SHOWN", "MULTI_INFO_SHOWN", "RATE_US_DONE"})
        EXPECT_EQ(byConstant[damaged]["damaged"], true) << damaged;
    EXPECT_TRUE(byConstant["HAS_PLAYED"]["value"].is_null());
    EXPECT_EQ(byConstant["SCENE_FOREST_SENIOR_STAR_COUNT"]["key"], "qt\u00f6xzxbhFH436");

    const Outcome table = Run({"--data-dir", data.string(), "prefs", "dump"});
    ASSERT_EQ(table.exitCode, 0);
    EXPECT_NE(table.out.find("missing"), std::string::npos);
    EXPECT_NE(table.out.find("1234"), std::string::npos);
}

} // namespace

namespace {

TEST_F(Cli, PrefsDumpReadsAStoreOnAReadOnlyMountWithWhatItsLogHolds) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    {
        auto store = std::shared_ptr<engine::PrefStore>(
            engine::SqlitePrefStore::Open((data / "prefs.sqlite").string()));
        ASSERT_TRUE(store);
        engine::PlayerPrefs::SetStore(store);
        H::SetInt_Encyrpted(H::XP, 4321); // kept in the write-ahead log beside the store
        engine::PlayerPrefs::SetStore(nullptr);
    }
    // SQLite normally merges this log into the store and deletes it when the last connection
    // closes. If it were gone, the dump could read XP from the main file and the test would no
    // longer cover the log.
    ASSERT_TRUE(fs::exists(data / "prefs.sqlite-wal"));
    // A mount namespace of the test's own, with the data folder mounted read-only inside it.
    const std::string mountReadOnly = "unshare -rm sh -c 'mount --bind \"$1\" \"$1\" && mount -o "
                                      "remount,bind,ro \"$1\" \"$1\" && shift && exec \"$@\"' sh " +
                                      Quoted(data.string());
    // The wrapper needs this ability, so it is probed first; a machine without it gets a clear
    // failure instead of a puzzling one from the dump.
    ASSERT_EQ(std::system(("unshare -rm true 2>/dev/null")), 0)
        << "this machine lets the test make no mount namespace (unshare -rm), which it needs";
    // Inside the wrapper's shell "$1" is the data folder. After the mounts, shift drops it and
    // exec runs what remains, which is the program with its arguments.
    const Outcome run = Run({"--data-dir", data.string(), "prefs", "dump", "--json"}, {}, mountReadOnly);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::map<std::string, nlohmann::json> byConstant;
    for (const auto& row : nlohmann::json::parse(run.out))
        byConstant[row["constant"]] = row;
    EXPECT_EQ(byConstant["XP"]["value"], "4321");
}

} // namespace
