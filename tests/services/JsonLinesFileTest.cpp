#include "platform/desktop/analytics/JsonLinesFile.h"
#include "engine/core/Log.h"
#include "platform/desktop/analytics/DesktopAnalyticsService.h"
#include "tests/services/EngagementFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

TEST(JsonLinesFile, LinesAppendAcrossReopensAndABadByteCostsOnlyThatCharacter) {
    TempFolder folder;
    const std::string path = folder.File("events.jsonl");
    platform::JsonLinesFile(path).Append({{"n", 1}});
    platform::JsonLinesFile second(path);
    EXPECT_TRUE(second.Append({{"name", "caf\xC3\xA9 \xFF"}}));

    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0]), json({{"n", 1}}));
    EXPECT_EQ(json::parse(lines[1])["name"], "caf\xC3\xA9 \xEF\xBF\xBD"); // U+FFFD for the stray byte
}

TEST(JsonLinesFile, AFileThatFailedIsGivenUpAndCostsOneMessage) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::string path;
        bool opens;
    };
    const Case cases[] = {
        {"folder missing", folder.File("missing/events.jsonl"), false},
        {"disk full", "/dev/full", true}, // opens, then every write fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::JsonLinesFile file(c.path);
        EXPECT_EQ(file.Open(), c.opens);
        EXPECT_FALSE(file.Append({{"n", 1}}));
        EXPECT_FALSE(file.usable());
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
