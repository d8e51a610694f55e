// The data folder against files planted by someone else: under every name the game reads or writes, a
// link to a file elsewhere or a FIFO. A whole game runs on such a folder (the built binary, as a player
// runs it): the link's target stays untouched, nothing waits on a FIFO, each refusal is one line, and
// the game plays to its end.
#include "tests/support/BinaryTest.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test_support::Outcome;

// Every file of the data folder that the game goes on without.
const std::vector<std::string> SERVICE_FILES = {
    "crash_session.json",   "notifications.json",    "notifications.json.tmp",
    "analytics.jsonl",      "crash_analytics.jsonl", "social_activations.jsonl",
    "dribbix.log",          "leaderboard.sqlite",    "leaderboard.sqlite-wal",
    "remote_settings.json",
};

const std::string VICTIM_TEXT = "a file outside the data folder\n";

class DataFolder : public test_support::BinaryTest {
protected:
    enum class Plant { Link, Fifo };

    fs::path Data() const { return dir_ / "data"; }
    fs::path Victim(const std::string& name) const { return dir_ / "victims" / name; }

    void PlantFile(const std::string& name, Plant plant) const {
        const fs::path at = Data() / name;
        if (plant == Plant::Link) {
            fs::create_directories(Victim(name).parent_path());
            std::ofstream(Victim(name)) << VICTIM_TEXT;
            fs::create_symlink(Victim(name), at);
        } else {
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at;
        }
    }
    // Bounded: a game that waits on a FIFO is stopped and fails the test instead of hanging it.
    Outcome FreeStyle(const std::string& prefix = "timeout 60", bool log = true) const {
        std::vector<std::string> args{
            "--data-dir", Data().string(), "sim",    "freestyle", "--size",   "floor",
            "--ball",     "classic",       "--seed", "3",         "--throws", "2"};
        if (log) args.push_back("--log");
        return RunBinary(args, prefix);
    }
    // A game that the mode bits of the files named in kept apply to. Root reads and writes any file, so
    // as root the game runs as nobody, with the rest of the folder open to it.
    Outcome FreeStyleWithoutPermissions(const std::vector<std::string>& kept) const {
        std::string prefix = "timeout 60";
        if (::geteuid() == 0) {
            fs::permissions(dir_, fs::perms::all);
            fs::permissions(Data(), fs::perms::all);
            for (const auto& entry : fs::directory_iterator(Data()))
                if (std::find(kept.begin(), kept.end(), entry.path().filename()) == kept.end())
                    fs::permissions(entry.path(), fs::perms::all);
            prefix += " setpriv --reuid=65534 --regid=65534 --clear-groups";
        }
        return FreeStyle(prefix);
    }
};

TEST_F(DataFolder, AGameGoesOnWithoutEveryPlantedLinkOrFifoAndTouchesNoTarget) {
    struct Case {
        const char* what;
        Plant plant;
        const char* refusal;
    };
    for (const Case& c :
         {Case{"links", Plant::Link, "is a symbolic link"}, Case{"FIFOs", Plant::Fifo, "is a FIFO"}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        fs::remove_all(dir_ / "victims");
        fs::create_directories(Data());
        for (const std::string& name : SERVICE_FILES)
            PlantFile(name, c.plant);

        const Outcome run = FreeStyle();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Outcome listed = RunBinary({"--data-dir", Data().string(), "notifications"}, "timeout 60");
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_NE(listed.out.find("No notifications scheduled"), std::string::npos) << listed.out;
        for (const std::string& name : SERVICE_FILES) {
            SCOPED_TRACE(name);
            const fs::file_status planted = fs::symlink_status(Data() / name);
            EXPECT_EQ(planted.type(), c.plant == Plant::Link ? fs::file_type::symlink : fs::file_type::fifo);
            if (c.plant == Plant::Link) {
                EXPECT_EQ(Read(Victim(name)), VICTIM_TEXT);
            }
        }
        // One line names each refused file. The temporary name is removed rather than refused, and the
        // journal of the refused leaderboard database is never reached.
        std::vector<std::string> lines;
        std::istringstream err(run.err);
        for (std::string line; std::getline(err, line);)
            lines.push_back(line);
        for (const std::string& name : SERVICE_FILES) {
            if (name == "notifications.json.tmp" || name == "leaderboard.sqlite-wal") continue;
            SCOPED_TRACE(name);
            const std::string path = (Data() / name).string();
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) {
                                        return line.find(path + " ") != std::string::npos &&
                                               line.find(c.refusal) != std::string::npos;
                                    }),
                      1)
                << run.err;
        }
    }
}

TEST_F(DataFolder, ALogFileThatCannotBeUsedIsSaidOnceOnStderrWithoutTheConsoleLog) {
    enum class Kind { Link, Fifo, Folder, Unreadable };
    for (Kind kind : {Kind::Link, Kind::Fifo, Kind::Folder, Kind::Unreadable}) {
        SCOPED_TRACE(int(kind));
        fs::remove_all(Data());
        fs::remove_all(dir_ / "victims");
        fs::create_directories(Data());
        std::string prefix = "timeout 60";
        if (kind == Kind::Link) PlantFile("dribbix.log", Plant::Link);
        if (kind == Kind::Fifo) PlantFile("dribbix.log", Plant::Fifo);
        if (kind == Kind::Folder) fs::create_directory(Data() / "dribbix.log");
        if (kind == Kind::Unreadable) {
            std::ofstream(Data() / "dribbix.log") << "an earlier game's log\n";
            fs::permissions(Data() / "dribbix.log", fs::perms::none);
            if (::geteuid() == 0) { // root writes any file: the game runs as nobody
                fs::permissions(dir_, fs::perms::all);
                fs::permissions(Data(), fs::perms::all);
                prefix += " setpriv --reuid=65534 --regid=65534 --clear-groups";
            }
        }
        const Outcome run = FreeStyle(prefix, false);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::istringstream err(run.err);
        int lines = 0;
        for (std::string line; std::getline(err, line);)
            lines += line.find((Data() / "dribbix.log").string() + " not used") != std::string::npos;
        EXPECT_EQ(lines, 1) << run.err;
    }
}

TEST_F(DataFolder, APlantedPreferenceStoreIsRefusedWithAClearMessage) {
    for (Plant plant : {Plant::Link, Plant::Fifo}) {
        SCOPED_TRACE(plant == Plant::Link ? "link" : "FIFO");
        fs::remove_all(Data());
        fs::remove_all(dir_ / "victims");
        fs::create_directories(Data());
        PlantFile("prefs.sqlite", plant);
        const Outcome run = FreeStyle();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("prefs.sqlite " +
                               std::string(plant == Plant::Link ? "is a symbolic link" : "is a FIFO")),
                  std::string::npos)
            << run.err;
        if (plant == Plant::Link) {
            EXPECT_EQ(Read(Victim("prefs.sqlite")), VICTIM_TEXT);
        }
    }
}

TEST_F(DataFolder, ANotificationsFileItMayNotReadIsLeftAsItIs) {
    fs::create_directories(Data());
    const std::string text = R"({"version":1,"scheduled":[]})";
    std::ofstream(Data() / "notifications.json") << text;
    fs::permissions(Data() / "notifications.json", fs::perms::none);
    const Outcome run = FreeStyleWithoutPermissions({"notifications.json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("notifications.json not used (cannot be opened: Permission denied)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("is damaged"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Data() / "notifications.json.damaged"));
    fs::permissions(Data() / "notifications.json", fs::perms::owner_read);
    EXPECT_EQ(Read(Data() / "notifications.json"), text);
}

TEST_F(DataFolder, SavesThatAStoreRefusesAreToldAndTheHeadlessGameFails) {
    fs::create_directories(Data());
    ASSERT_EQ(FreeStyle().exitCode, 0); // a first game writes the store
    // The store becomes read-only to the game.
    fs::permissions(Data() / "prefs.sqlite",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Outcome run = FreeStyleWithoutPermissions({"prefs.sqlite"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("error: progress could not be saved in " + (Data() / "prefs.sqlite").string()),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("the progress shown was not stored"), std::string::npos) << run.err;
    EXPECT_NE(Read(Data() / "dribbix.log").find("Toast: Your progress could not be saved."),
              std::string::npos);
}

TEST_F(DataFolder, OneGameAtATimeAndAKilledGameLetsGoOfTheFolder) {
    fs::create_directories(Data());
    // A long game, started as a player would start it from a second shell.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const std::string data = Data().string();
        ::execl(binary_.c_str(), binary_.c_str(), "--data-dir", data.c_str(), "sim", "freestyle", "--size",
                "floor", "--ball", "classic", "--seed", "3", "--throws", "10000", (char*)nullptr);
        ::_exit(127);
    }
    const std::string holder = std::to_string(first) + " dribbix sim";
    bool holding = false;
    for (int i = 0; i < 400 && !holding; ++i) { // at most 20 s
        holding = Read(Data() / "dribbix.lock").rfind(holder, 0) == 0;
        if (!holding) ::usleep(50'000);
    }
    EXPECT_TRUE(holding);

    const Outcome second = FreeStyle();
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("the data folder " + Data().string() + " is in use by another game (process " +
                              holder + ")"),
              std::string::npos)
        << second.err;

    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    const Outcome after = FreeStyle();
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

} // namespace
