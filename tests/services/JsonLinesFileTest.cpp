/*
 * Exercises the append-only JSON lines file: reopening, text that is not valid UTF-8, failed opens
 * and writes, and a last line that was cut off. The tests write through Append and read the result
 * back with plain file streams, so the writer is not checked by its own code. Failures are
 * provoked with unusable paths and a process-wide file size limit, and the analytics service is
 * run on a bad folder to show how it behaves on top of such a file.
 */
#include "platform/desktop/analytics/JsonLinesFile.h"
#include "engine/core/Log.h"
#include "platform/desktop/analytics/DesktopAnalyticsService.h"
#include "tests/services/EngagementFixture.h"

#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

using nlohmann::json;

TEST(JsonLinesFile, LinesAppendAcrossReopensAndABadByteCostsOnlyThatCharacter) {
    TempFolder folder;
    const std::string path = folder.File("events.jsonl");
    // The temporary is destroyed at the end of this statement, so the next object really reopens
    // an existing file.
    platform::JsonLinesFile(path).Append({{"n", 1}});
    platform::JsonLinesFile second(path);
    EXPECT_TRUE(second.Append({{"name", "caf\xC3\xA9 \xFF"}}));

    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0]), json({{"n", 1}}));
    EXPECT_EQ(json::parse(lines[1])["name"], "caf\xC3\xA9 \xEF\xBF\xBD"); // U+FFFD for the stray byte
}

// Writes past a size limit fail as on a full disk (EFBIG, with the signal ignored), for this process only.
struct FileSizeLimit {
    rlimit old{};
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the destructor
    // raise the soft one again without privileges. The signal is ignored because its default
    // action would end the process before the write could return an error.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, SIG_DFL);
    }
};

TEST(JsonLinesFile, AFileThatFailedIsGivenUpAndCostsOneMessage) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::string path;
        bool opens;
        rlim_t sizeLimit;
    };
    const Case cases[] = {
        {"folder missing", folder.File("missing/events.jsonl"), false, RLIM_INFINITY},
        {"a device is no regular file", "/dev/full", false, RLIM_INFINITY},
        {"disk full", folder.File("full.jsonl"), true, 4}, // opens, then every write fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the file, so the file is destroyed while the limit still holds. With a
        // limit of 4, opening works but the line {"n":1} and its newline need 8 bytes.
        FileSizeLimit limit(c.sizeLimit);
        platform::JsonLinesFile file(c.path);
        EXPECT_EQ(file.Open(), c.opens);
        EXPECT_FALSE(file.Append({{"n", 1}}));
        EXPECT_FALSE(file.usable());
        // The second append must fail as well: after one failure the object stays unusable and
        // does not try again.
        EXPECT_FALSE(file.Append({{"n", 2}}));
    }

    // The analytics service on a folder it cannot write to: one error, and every event is still logged.
    engine::LogCapture log;
    platform::DesktopAnalyticsService analytics(folder.File("missing"));
    analytics.SendEvent("A", {});
    analytics.SendEvent("B", {});
    EXPECT_EQ(log.Count("Analytics file"), 1);
    EXPECT_TRUE(log.Contains("Analytics event: A"));
    EXPECT_TRUE(log.Contains("Analytics event: B"));
}

TEST(JsonLinesFile, ALineCutOffByACrashIsClosedBeforeTheNextOne) {
    TempFolder folder;
    const std::string path = folder.File("events.jsonl");
    struct Case {
        const char* before;
        size_t lines; ///< after one more line
    };
    // The third text ends without a newline, so the writer has to end that line first. The result
    // is the whole line, the cut one and the new one, hence 3; the other two texts need no repair.
    for (const Case& c : {Case{"", 1}, Case{"{\"n\":1}\n", 2}, Case{"{\"n\":1}\n{\"cut\":", 3}}) {
        SCOPED_TRACE(c.before);
        std::ofstream(path, std::ios::trunc) << c.before;
        EXPECT_TRUE(platform::JsonLinesFile(path).Append({{"n", 2}}));
        const auto lines = ReadLines(path);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(json::parse(lines.back()), json({{"n", 2}}));
    }
}
