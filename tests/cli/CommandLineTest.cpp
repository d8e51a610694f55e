// What the command line says back: a wrong word is named with what would be right, numbers are refused
// with their range in plain figures, and the exit code tells a wrong command line (2) from a failed
// run (1). And what the binary takes from its surroundings: the libraries it loads and where it looks
// for the QR module and the window.
#include "tests/support/BinaryTest.h"
#include "tests/support/ChildProcess.h"

#include <signal.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test_support::Outcome;

class CommandLine : public test_support::BinaryTest {
protected:
    Outcome Run(const std::vector<std::string>& args, const std::string& prefix = {}) const {
        std::vector<std::string> all = {"--data-dir", (dir_ / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        return RunBinary(all, prefix.empty() ? "timeout 120" : prefix);
    }
};

TEST_F(CommandLine, AWrongCommandLineNamesTheWrongWordAndExitsWithTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"sim", "adventre", "--level", "LEVEL_CLASSIC", "--size", "floor"},
         "error: unknown command 'adventre' for 'dribbix sim'; the commands are adventure, freestyle, lobby, "
         "multiplayer\n"},
        {{"sim"}, "error: 'dribbix sim' needs a command: adventure, freestyle, lobby, multiplayer\n"},
        {{"sim", "freestyle", "--throws", "--size", "floor"},
         "error: --throws needs a value before --size\n"},
        {{"sim", "freestyle", "--thorws", "3", "--size", "floor"},
         "error: unknown option '--thorws' for 'dribbix sim freestyle'\n"},
        {{"sim", "freestyle", "--throws", "0", "--size", "floor"},
         "error: --throws: '0' is not a whole number from 1 to 10000\n"},
        {{"sim", "freestyle", "--throws", "3", "--size", "floor", "--skill", "1.5"},
         "error: --skill: '1.5' is not a number from 0 to 1\n"},
        {{"play", "--frames", "-3"}, "error: --frames: '-3' is not a whole number 0 or more\n"},
        {{"relay", "--idle-timeout", "0"}, "error: --idle-timeout: '0' is not a number from 0.1 to 86400\n"},
        {{"sim", "lobby", "--players", "9", "--seed", "1"},
         "error: --players: '9' is not a whole number from 2 to 5\n"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += " " + a;
        SCOPED_TRACE(line);
        const Outcome run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.message) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "data"));
}

TEST_F(CommandLine, HelpNamesTheExitCodes) {
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Exit codes: 0 done, 1 failed"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("2 a wrong command line"), std::string::npos) << help.out;
}

// The relay's own limits fit what one relay holds: it starts without a note about them.
TEST_F(CommandLine, TheRelayStartsOnItsDefaultsWithoutANote) {
    const fs::path err = dir_ / "relay-err.txt";
    test_support::ChildProcess relay({"/bin/sh", "-c",
                                      "exec \"$0\" relay --listen 127.0.0.1:0 --status-every 0 2>\"$1\"",
                                      binary_, err.string()});
    ASSERT_TRUE(relay.started());
    const std::string first = relay.ReadLine(30.0);
    EXPECT_EQ(first.rfind("listening on 127.0.0.1:", 0), 0u) << first;
    relay.Signal(SIGINT);
    EXPECT_EQ(relay.Wait(30.0), 0);
    EXPECT_EQ(Read(err), "");
}

// The layout check measures with the window's fonts: dribbix hands such a run to the window's
// executable instead of refusing the options.
TEST_F(CommandLine, SimChecksTheLayoutFromDribbixItself) {
    const Outcome run = Run({"sim", "freestyle", "--throws", "1", "--size", "table", "--seed", "1", "--json",
                             "--check-layout", "--screen", "1080x1920"});
    EXPECT_TRUE(run.exitCode == 0 || run.err.find("layout: ") != std::string::npos) << run.err;
    EXPECT_NE(run.out.find("\"mode\""), std::string::npos) << run.out;
    const Outcome bad = Run({"sim", "freestyle", "--throws", "1", "--size", "table", "--screen", "wide"});
    EXPECT_EQ(bad.exitCode, 2) << bad.err;
    EXPECT_NE(bad.err.find("--screen"), std::string::npos) << bad.err;
}

// The round's length is the hosting window's, whoever joins it: other windows as well as bots.
TEST_F(CommandLine, TheRoundTimeIsTakenWithoutBots) {
    if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const Outcome run =
        Run({"play", "--round-time", "20", "--frames", "3"},
            "env ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s "
            "'-screen 0 1280x1280x24'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("play: 3 frames"), std::string::npos) << run.out;
}

// SQLite, libpng and zlib are the system's shared libraries, so its security updates reach the game.
TEST_F(CommandLine, TheSystemsLibrariesAreLoadedShared) {
    fs::create_directories(dir_ / "data");
    const Outcome run = Run({"prefs", "dump"}, "env LD_DEBUG=libs");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* library : {"libsqlite3.so", "libpng16.so", "libz.so"})
        EXPECT_NE(run.err.find(library), std::string::npos) << library;
}

// A copy of the binary elsewhere finds no QR module: none beside it, none in an installed tree's library
// folder, and never the one at the build's place.
TEST_F(CommandLine, ACopiedBinaryLoadsNoQrModuleFromTheBuild) {
    const fs::path copy = dir_ / "bin" / "dribbix";
    fs::create_directories(copy.parent_path());
    fs::copy_file(binary_, copy);
    const std::string module = "libdribbix_qr_zxing.so";
    ASSERT_TRUE(fs::exists(fs::path(binary_).parent_path() / module)) << "the build has no QR module";
    const std::string command =
        "env LD_DEBUG=libs " + Quoted(copy.string()) + " sim lobby --players 2 --seed 1 --log" + " >" +
        Quoted((dir_ / "out.txt").string()) + " 2>" + Quoted((dir_ / "err.txt").string());
    const int status = std::system(command.c_str());
    const std::string err = Read(dir_ / "err.txt");
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(err.find("calling init: " + (fs::path(binary_).parent_path() / module).string()),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("the QR module could not be loaded"), std::string::npos) << err;
    EXPECT_NE(err.find((dir_ / "lib").string()), std::string::npos)
        << "the installed tree's folder was not tried";
}

} // namespace
