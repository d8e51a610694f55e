// The console shows info and above unless told otherwise; the log file and the sinks keep every level,
// so per-frame debug lines stay out of a player's terminal but not out of the record.
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// Writes one numbered line per case, checking the console and the capture at once. The file is
// searched only after the loop, since it collects the lines of all cases.
TEST(LogLevel, TheConsoleShowsFromItsLevelUpAndTheFileEverything) {
    // The process id keeps test runs going on at the same time from sharing one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("dribbix_log_" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(file);
    std::string reason;
    ASSERT_TRUE(engine::Log::OpenFile(file.string(), reason)) << reason;
    engine::Log::SetStderr(true);
    struct Case {
        engine::LogLevel consoleFrom;
        engine::LogLevel line;
        bool onConsole;
    };
    using L = engine::LogLevel;
    // A line shows when its level is at or above the console's: with Warning set, Info stays
    // hidden and Warning itself appears.
    const Case cases[] = {
        {L::Info, L::Debug, false},    {L::Info, L::Info, true},     {L::Info, L::Error, true},
        {L::Debug, L::Debug, true},    {L::Warning, L::Info, false}, {L::Warning, L::Warning, true},
        {L::Error, L::Warning, false}, {L::Error, L::Error, true},
    };
    int written = 0;
    for (const Case& c : cases) {
        const std::string text = "line " + std::to_string(written++);
        SCOPED_TRACE(text);
        engine::Log::SetStderrLevel(c.consoleFrom);
        engine::LogCapture capture;
        ::testing::internal::CaptureStderr();
        engine::Log::Write(c.line, text);
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(console.find(text) != std::string::npos, c.onConsole) << console;
        EXPECT_TRUE(capture.Contains(text));
    }
    // The level is static state that outlives this test, so it goes back to Info for whatever runs
    // next in the process.
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    engine::Log::CloseFile();

    std::ifstream in(file);
    std::stringstream kept;
    kept << in.rdbuf();
    for (int i = 0; i < written; ++i)
        EXPECT_NE(kept.str().find("line " + std::to_string(i)), std::string::npos) << i;
    EXPECT_NE(kept.str().find("[debug] line 0"), std::string::npos);
    std::filesystem::remove(file);
}

TEST(LogLevel, NamesReadBackAndOthersAreRefused) {
    for (engine::LogLevel level : {engine::LogLevel::Debug, engine::LogLevel::Info, engine::LogLevel::Warning,
                                   engine::LogLevel::Error})
        EXPECT_EQ(engine::LogLevelFromName(engine::LogLevelName(level)), level);
    EXPECT_EQ(engine::LogLevelFromName("verbose"), std::nullopt);
    // Names match by exact case, and an unknown one gives nullopt instead of a default level.
    EXPECT_EQ(engine::LogLevelFromName("INFO"), std::nullopt);
}

} // namespace
