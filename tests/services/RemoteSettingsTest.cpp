/*
 * Exercises settings read from a JSON file: lookup by key with a default, noticing changes to the
 * file, and what stays in force when its content cannot be used. Each test writes into its own
 * temporary folder and hands the path to the settings object, which reads the file on construction
 * and looks again from Tick. Tick is given the time as a plain number, so polling is tested
 * without waiting. Content that is accepted raises `updated`; content that is refused is logged
 * and leaves the earlier values in place.
 */
#include "engine/core/Log.h"
#include "platform/desktop/remote_settings/DesktopRemoteSettings.h"
#include "tests/services/EngagementFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using platform::DesktopRemoteSettings;

namespace {

// The values differ from the defaults the tests pass for the same keys, such as AdSwitch 0 against
// a default of 1, so a result shows whether it came from the file.
constexpr const char* GOOD = R"({"AdSwitch": 0, "VIDEO_AD_SCORE_RATIO": 0.75, "LEVEL_BEACH_TORVEL": 1200,
                               "SQ1_VIDEO_PROBABILITY": 1, "HALF": 1.5, "NEGATIVE": -3})";

// Moves the file's time stamp on, as a later save would, so that a rewrite within the clock's resolution
// is still seen as a change.
void Rewrite(const std::string& path, const std::string& text) {
    // Has to be read before the write, which changes the stamp itself. Adding a second to the old
    // stamp makes every rewrite newer than the one before, however quickly they follow each other.
    const auto before = std::filesystem::exists(path) ? std::filesystem::last_write_time(path)
                                                      : std::filesystem::file_time_type::clock::now();
    WriteFile(path, text);
    std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
}

} // namespace

TEST(RemoteSettings, ReadsByKeyWithDefaults) {
    TempFolder folder;
    const std::string path = folder.File("remote_settings.json");
    WriteFile(path, GOOD);
    engine::LogCapture log;
    DesktopRemoteSettings settings(path);

    struct IntCase {
        const char* key;
        int defaultValue, expected;
    };
    // Keys match by exact case, so "adswitch" falls through to its default of 7.
    const IntCase ints[] = {
        {"AdSwitch", 1, 0},
        {"LEVEL_BEACH_TORVEL", 0, 1200},
        {"NEGATIVE", 0, -3},
        {"SQ1_VIDEO_PROBABILITY", 0, 1},
        {"LEVEL_CLASSIC_JUNIOR", 0, 0},
        {"adswitch", 7, 7},
        {"HALF", 9, 9}, // not an integer: the default, with one error
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(settings.GetInt(c.key, c.defaultValue), c.expected);
    }
    // HALF was already read in the loop. The log count of 1 after this second read shows that the
    // error is reported once and not on every call.
    EXPECT_EQ(settings.GetInt("HALF", 9), 9);
    EXPECT_EQ(log.Count("Remote setting \"HALF\" holds 1.5, not an integer; using 9"), 1);

    struct FloatCase {
        const char* key;
        float defaultValue, expected;
    };
    // Whole numbers are accepted as floats, so 1 reads as 1.0; the reverse, 1.5 read as an
    // integer, is refused above.
    const FloatCase floats[] = {
        {"VIDEO_AD_SCORE_RATIO", 0.8f, 0.75f},
        {"SQ1_VIDEO_PROBABILITY", 0.25f, 1.0f},
        {"SQ2_VIDEO_PROBABILITY", 0.5f, 0.5f},
        {"HALF", 0, 1.5f},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.key);
        EXPECT_FLOAT_EQ(settings.GetFloat(c.key, c.defaultValue), c.expected);
    }
}

TEST(RemoteSettings, MissingFileGivesDefaultsUntilItAppears) {
    TempFolder folder;
    const std::string path = folder.File("remote_settings.json");
    // With an interval of 1.0, the look at time 0 makes 0.5 too early and 1.0 just late enough:
    // the end of the interval counts.
    DesktopRemoteSettings settings(path, 1.0);
    int updates = 0;
    auto connection = settings.updated.Connect([&] { ++updates; });
    settings.Tick(0);
    EXPECT_EQ(settings.GetInt("AdSwitch", 1), 1);

    Rewrite(path, R"({"AdSwitch": 0})");
    settings.Tick(0.5); // within the poll interval: not looked at yet
    EXPECT_EQ(settings.GetInt("AdSwitch", 1), 1);
    settings.Tick(1.0);
    EXPECT_EQ(settings.GetInt("AdSwitch", 1), 0);
    EXPECT_EQ(updates, 1);
    settings.Tick(2.0); // unchanged: no new notification
    EXPECT_EQ(updates, 1);

    Rewrite(path, R"({"AdSwitch": 2})");
    settings.Tick(3.0);
    EXPECT_EQ(settings.GetInt("AdSwitch", 1), 2);
    EXPECT_EQ(updates, 2);

    // A file taken away leaves the values fetched last.
    std::filesystem::remove(path);
    settings.Tick(4.0);
    EXPECT_EQ(settings.GetInt("AdSwitch", 1), 2);
    EXPECT_EQ(updates, 2);
}

// Both ticks look at the same bad file, yet only one message is expected, so a refused file must
// be remembered as seen. Otherwise the log would fill up at every poll.
TEST(RemoteSettings, UnusableFileIsReportedOnceAndTheLastGoodValuesStay) {
    // A 1 followed by 400 zeros, far above the largest double of about 1.8e308, written without an
    // exponent.
    const std::string huge = "{\"AdSwitch\": 0, \"BIG\": 1" + std::string(400, '0') + "}";
    // The padding alone is as long as the limit, so the JSON around it takes the file past it.
    const std::string tooLarge =
        "{\"AdSwitch\": 0, \"PAD\": \"" + std::string(DesktopRemoteSettings::MAX_FILE_BYTES, 'x') + "\"}";
    struct Case {
        const char* name;
        std::string text;
    };
    // The number cases sit just outside a range. 2147483648 is INT32_MAX + 1 and -2147483649 is
    // INT32_MIN - 1; -1e39 fits a double but not a float, whose limit is about 3.4e38. 3.5e9 fits
    // a float but exceeds INT32_MAX, and is refused although the key is read as a float.
    const Case cases[] = {
        {"truncated", R"({"AdSwitch": 0, "VIDEO_AD_SCORE_RATIO": 0.)"},
        {"empty", ""},
        {"not JSON", "\x01\xff garbage"},
        {"an array", "[1, 2]"},
        {"a number", "42"},
        {"a text value", R"({"AdSwitch": "0"})"},
        {"a boolean value", R"({"AdSwitch": 0, "VIDEO_AD_SCORE_RATIO": true})"},
        {"a null value", R"({"AdSwitch": null})"},
        {"a nested object", R"({"AdSwitch": {"value": 0}})"},
        {"integer beyond 32 bits", R"({"AdSwitch": 2147483648})"},
        {"negative integer beyond 32 bits", R"({"AdSwitch": -2147483649})"},
        {"integer beyond 64 bits", R"({"AdSwitch": 99999999999999999999999})"},
        {"number beyond a double", R"({"VIDEO_AD_SCORE_RATIO": 1e400})"},
        {"number beyond a float", R"({"VIDEO_AD_SCORE_RATIO": -1e39})"},
        {"fraction beyond the integer range", R"({"VIDEO_AD_SCORE_RATIO": 3.5e9})"},
        {"huge digits", huge},
        {"file too large", tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.File("remote_settings.json");
        WriteFile(path, GOOD);
        // An interval of zero makes each Tick with a later time look at the file.
        DesktopRemoteSettings settings(path, 0.0);
        int updates = 0;
        auto connection = settings.updated.Connect([&] { ++updates; });

        engine::LogCapture log;
        Rewrite(path, c.text);
        settings.Tick(1.0);
        settings.Tick(2.0);
        EXPECT_EQ(log.Count("not used ("), 1);
        EXPECT_EQ(updates, 0);
        EXPECT_EQ(settings.GetInt("AdSwitch", 1), 0);
        EXPECT_FLOAT_EQ(settings.GetFloat("VIDEO_AD_SCORE_RATIO", 0.8f), 0.75f);
        EXPECT_EQ(settings.GetInt("LEVEL_BEACH_TORVEL", 0), 1200);

        // Once the file is mended it is used again.
        Rewrite(path, R"({"AdSwitch": 1})");
        settings.Tick(3.0);
        // The default is 0 here, so the 1 can only come from the mended file.
        EXPECT_EQ(settings.GetInt("AdSwitch", 0), 1);
        EXPECT_EQ(updates, 1);
    }
}

// The new file is accepted, as the float read of 1.5 shows. Only the integer read of AdSwitch
// falls back, and it goes to the last integer held, 0, before the caller's default of 1. The
// second read returns the same value without another message.
TEST(RemoteSettings, FractionWhereAnIntegerWasKeepsTheLastGoodInteger) {
    TempFolder folder;
    const std::string path = folder.File("remote_settings.json");
    WriteFile(path, GOOD);
    DesktopRemoteSettings settings(path, 0.0);
    engine::LogCapture log;
    Rewrite(path, R"({"AdSwitch": 1.5, "LEVEL_BEACH_TORVEL": 900.0})");
    settings.Tick(1.0);
    EXPECT_EQ(settings.GetInt("AdSwitch", 1), 0);
    EXPECT_EQ(settings.GetInt("AdSwitch", 1), 0);
    EXPECT_EQ(log.Count("Remote setting \"AdSwitch\" holds 1.5, not an integer; using 0"), 1);
    EXPECT_FLOAT_EQ(settings.GetFloat("AdSwitch", 0), 1.5f);
    EXPECT_EQ(settings.GetInt("LEVEL_BEACH_TORVEL", 0), 900); // a whole number written with a fraction
}

TEST(RemoteSettings, UnusableFileAtStartLeavesTheDefaults) {
    TempFolder folder;
    const std::string path = folder.File("remote_settings.json");
    WriteFile(path, R"({"AdSwitch": )");
    // Has to exist before the settings object, whose constructor already reads the file and logs
    // the refusal.
    engine::LogCapture log;
    DesktopRemoteSettings settings(path);
    EXPECT_EQ(log.Count("not used ("), 1);
    EXPECT_EQ(settings.GetInt("AdSwitch", 1), 1);
}
