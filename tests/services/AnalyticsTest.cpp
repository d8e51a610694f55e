/*
 * Drives the desktop analytics, crash analytics and social SDK services through the game's own
 * senders and initializer components, then judges them by the files they leave in a temporary
 * folder and by the log. A service is handed to an engine with ProvideService, game code finds it
 * there, and the JSON lines are read back and parsed. The crash and social tests depend on order:
 * the dependency check must be waited for, and a Tick must deliver the social SDK's
 * initialisation, before the state is read. Restarts are played by destroying one service object
 * and building another on the same folder.
 */
#include "engine/core/Log.h"
#include "game/services/AnalyticsEventSender.h"
#include "game/services/CrashAnalyticsInitializer.h"
#include "game/services/SocialSdkInitializer.h"
#include "platform/desktop/analytics/DesktopAnalyticsService.h"
#include "platform/desktop/analytics/DesktopCrashAnalyticsService.h"
#include "platform/desktop/analytics/DesktopSocialSdk.h"
#include "tests/services/EngagementFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

class AnalyticsTest : public EngagementFixture {};

TEST_F(AnalyticsTest, EveryEventIsOneJsonLineWithItsParameters) {
    platform::DesktopAnalyticsService analytics(folder.path);
    engine.ProvideService<platform::AnalyticsService>(&analytics);
    engine::LogCapture log;
    using namespace game;
    namespace P = CustomEventParameters;
    struct Case {
        std::string name;
        platform::AnalyticsParameters parameters;
        json expected;
    };
    // The order of this table is the order of the sends below, because line i of the file is
    // compared with case i. A new case needs its own send at the same position.
    const std::vector<Case> cases = {
        {"SINGLEPLAYER_PLAYED", {}, json::object()},
        {"MULTIPLAYER_PLAYED", {{P::TOTAL_PLAYERS, 3}}, {{"Total_Players", 3}}},
        {"LEVEL_FOREST_SENIOR_COMPLETED",
         {{P::SEQUENTIAL_FAILS, 2}, {P::XP_EARNED, 1200}, {P::STARS_EARNED, 3}},
         {{"Sequential_Fails", 2}, {"XP_Earned", 1200}, {"Stars_Earned", 3}}},
        {"EXTRA_TIME_ACCEPTED",
         {{P::SEQUENTIAL_FAILS_W, 0}, {P::TIME_REMAINING_W, 1.5f}},
         {{"Sequential_Fails_W", 0}, {"Time_Remaining_W", 1.5}}},
        // Text that would break a hand-made line: quotes, a backslash, a newline.
        {"odd \"name\"\\\n", {{"a\"b", -7}}, {{"a\"b", -7}}},
        // JSON has no NaN: the parameter stays, as null.
        {"EXTRA_TIME_REJECTED", {{P::TIME_REMAINING_W, NAN}}, {{"Time_Remaining_W", nullptr}}},
    };
    SendAnalyticsEvent(engine, GameTypeCustomEvents::SINGLEPLAYER_PLAYED);
    SendAnalyticsEvent(engine, GameTypeCustomEvents::MULTIPLAYER_PLAYED, cases[1].parameters);
    SendAnalyticsEvent(engine, LevelCompleteCustomEvents::LEVEL_FOREST_SENIOR_COMPLETED, cases[2].parameters);
    SendAnalyticsEvent(engine, VideoAcceptCustomEvents::EXTRA_TIME_ACCEPTED, cases[3].parameters);
    // The name is passed here as a plain string instead of one of the game's constants, so
    // characters that need escaping reach the writer.
    SendAnalyticsEvent(engine, cases[4].name, cases[4].parameters);
    SendAnalyticsEvent(engine, VideoAcceptCustomEvents::EXTRA_TIME_REJECTED, cases[5].parameters);

    auto lines = ReadLines(analytics.path());
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // With exceptions turned off, a malformed line gives a discarded value, and the assertion
        // can then print the raw text instead of ending the test with a parse error.
        json line = json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(line.is_discarded()) << lines[i];
        EXPECT_EQ(line["event"], cases[i].name);
        EXPECT_EQ(line["parameters"], cases[i].expected);
        EXPECT_TRUE(line["time"].is_string());
    }
    // The JSON library treats 3 and 3.0 as equal, so the comparison in the loop would accept a
    // float. The stored type is checked separately here.
    EXPECT_TRUE(json::parse(lines[1])["parameters"]["Total_Players"].is_number_integer());
    EXPECT_TRUE(log.Contains("Analytics event: MULTIPLAYER_PLAYED {\"Total_Players\":3}"));
    EXPECT_TRUE(log.Contains("Analytics event: SINGLEPLAYER_PLAYED"));
}

// The inner block ends the first service before the second opens the same folder. One event from
// each must give two lines, which would be one if opening truncated the file.
TEST_F(AnalyticsTest, EventsAppendAcrossRestartsAndNoServiceDropsThem) {
    {
        platform::DesktopAnalyticsService first(folder.path);
        first.SendEvent("A", {});
    }
    platform::DesktopAnalyticsService second(folder.path);
    second.SendEvent("B", {});
    EXPECT_EQ(ReadLines(second.path()).size(), 2u);

    // No service provided: the event goes nowhere and play goes on.
    game::SendAnalyticsEvent(engine, game::GameTypeCustomEvents::AIR_MODE_PLAYED);
    // An empty event name takes the same path without a service. The count stays at 2 after both
    // calls, as nothing reaches the file that the second service holds.
    game::SendAnalyticsEvent(engine, "");
    EXPECT_EQ(ReadLines(second.path()).size(), 2u);
}

// Both cases run the same start sequence, and only what lies at the data path differs. The outcome
// is read in three places: the started flag, the log and the session marker on disk.
TEST_F(AnalyticsTest, CrashAnalyticsStartsOnlyWhenItsDependenciesAreAvailable) {
    struct Case {
        const char* what;
        bool dataFolderIsAFile;
        bool started;
        const char* error;
    };
    const Case cases[] = {
        {"writable data folder", false, true, nullptr},
        {"data folder path taken by a file", true, false,
         "Could not resolve all crash analytics dependencies: UnavailableMissing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder root;
        std::string dataFolder = root.File("data");
        // A regular file at the data path means that nothing can be created below it, which is how
        // the dependency check is made to fail.
        if (c.dataFolderIsAFile) WriteFile(dataFolder, "not a folder");
        engine::LogCapture log;
        // A new engine for each case keeps the component of one round from meeting the service of
        // another.
        engine::Engine e;
        platform::DesktopCrashAnalyticsService service(dataFolder);
        e.ProvideService<platform::CrashAnalyticsService>(&service);
        e.CreateObject("CrashAnalytics").AddComponent<game::CrashAnalyticsInitializer>();
        // One frame lets the component begin its check. The check is asynchronous, so the wait
        // after it is needed before IsStarted can be read without a race.
        e.Step(1.0f / 60.0f);
        service.WaitForDependencyCheck();
        EXPECT_EQ(service.IsStarted(), c.started);
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error));
        }
        // The marker is expected exactly when the service started. In the second case "data" is a
        // file, so a path below it cannot exist.
        EXPECT_EQ(std::filesystem::exists(root.File("data/crash_session.json")), c.started);
    }
}

// Three sessions run on one folder. The first two end normally and remove their marker, while the
// third finds a marker put back by hand and must report it.
TEST_F(AnalyticsTest, AnUncleanEndIsReportedAtTheNextStart) {
    // Repeats the start sequence for any session: the app starts only if the dependencies are
    // available, and the wait settles that before the caller looks at the result. The callback
    // holds the service by reference, so the service must outlive the check.
    auto start = [&](platform::DesktopCrashAnalyticsService& service) {
        service.SetAnalyticsCollectionEnabled(true);
        service.CheckAndFixDependenciesAsync([&service](platform::DependencyStatus status) {
            if (status == platform::DependencyStatus::Available) service.StartDefaultApp();
        });
        service.WaitForDependencyCheck();
    };
    {
        platform::DesktopCrashAnalyticsService clean(folder.path);
        start(clean);
        EXPECT_FALSE(clean.previousSessionEndedUnexpectedly());
    }
    // The first service has been destroyed by now, and a normal end takes the marker away. Without
    // that, the second start would count as following a crash.
    EXPECT_FALSE(std::filesystem::exists(folder.File("crash_session.json")));
    {
        platform::DesktopCrashAnalyticsService next(folder.path);
        start(next);
        EXPECT_FALSE(next.previousSessionEndedUnexpectedly());
        // A kill leaves the marker behind: copy it before the clean end removes it.
        std::filesystem::copy_file(folder.File("crash_session.json"), folder.File("kept.json"));
    }
    // The marker can go back only after the second service is gone, since its normal end removes
    // the file of that name.
    std::filesystem::rename(folder.File("kept.json"), folder.File("crash_session.json"));
    platform::DesktopCrashAnalyticsService afterCrash(folder.path);
    start(afterCrash);
    EXPECT_TRUE(afterCrash.previousSessionEndedUnexpectedly());
    // The three sessions share one log file, and only the last found a marker. The exact count of
    // 1 also shows that the two normal ends added no such event.
    int unclean = 0;
    for (const auto& line : ReadLines(folder.File("crash_analytics.jsonl")))
        unclean += json::parse(line)["event"] == "unclean_exit" ? 1 : 0;
    EXPECT_EQ(unclean, 1);
}

// The component is created once on an SDK that is ready and once on one that is not. Both ways
// must end with a single activation, so the Tick after an immediate activation may not add a
// second.
TEST_F(AnalyticsTest, SocialSdkReportsOneActivationInitialisingFirstWhenNeeded) {
    for (bool alreadyInitialised : {false, true}) {
        SCOPED_TRACE(alreadyInitialised ? "initialised before" : "not initialised");
        engine::Engine e;
        platform::DesktopSocialSdk sdk(folder.path);
        if (alreadyInitialised) {
            // Init alone is not enough, because initialisation completes on a Tick. Both are done
            // before the component exists, so it finds the SDK ready and activates at once.
            sdk.Init(nullptr);
            sdk.Tick(0);
        }
        e.ProvideService<platform::SocialSdk>(&sdk);
        e.CreateObject("SocialSdk").AddComponent<game::SocialSdkInitializer>();
        // If the SDK was not ready, the component can only ask for initialisation, and the count
        // stays 0 until the next Tick delivers it.
        EXPECT_EQ(sdk.activations(), alreadyInitialised ? 1 : 0);
        sdk.Tick(0);
        EXPECT_TRUE(sdk.IsInitialized());
        EXPECT_EQ(sdk.activations(), 1);
    }
    // Both rounds write to the same folder, so one activation from each adds up to two lines.
    EXPECT_EQ(ReadLines(folder.File("social_activations.jsonl")).size(), 2u);
}
