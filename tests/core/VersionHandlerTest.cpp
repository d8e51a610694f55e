/*
 * Tests the version check that runs when a VersionHandler is constructed: it reads the last
 * registered version, runs the 1.2.0 step if that lies after the stored version and not after the
 * running one, and records the running version. Each test stores a finished game, sets the running
 * version, constructs a handler and reads the preferences back. Versions are compared as text, and
 * the expected results rely on that.
 */
#include "game/core/VersionHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/TextEncoding.h"
#include "game/core/PlayerPrefsHandler.h"
#include "tests/core/PrefsTestStore.h"

#include <gtest/gtest.h>

using namespace game;

using H = PlayerPrefsHandler;

namespace {

struct VersionHandlerTest : ::testing::Test {
    ActivePrefStore prefs;
    std::string savedVersion = engine::Application::version;
    ~VersionHandlerTest() override { engine::Application::version = savedVersion; }

    // Every level unlocked with three stars, as a player who finished the game has it.
    void StoreFinishedGame(std::u16string_view lastVersion) {
        for (const LevelPrefKeys& level : H::LevelKeyTable()) {
            // A level without an unlock key has only its stars to store.
            if (!level.unlockKey.empty()) H::SetInt_Encyrpted(level.unlockKey, 1);
            H::SetInt_Encyrpted(level.starCountKey, 3);
        }
        H::SetString_Encyrpted(H::LAST_REGISTERED_VERSION, lastVersion);
        // Set-up writes must not count when a test checks what the handler wrote.
        prefs.store->writtenKeys.clear();
    }

    // True when exactly the senior and torvel levels were reset and the first levels kept.
    bool ProgressWasReset() {
        bool reset = true;
        for (const LevelPrefKeys& level : H::LevelKeyTable()) {
            bool firstOfTheme = !std::string_view(level.levelName).ends_with("_SENIOR") &&
                                !std::string_view(level.levelName).ends_with("_TORVEL");
            int stars = H::GetInt_Encyrpted(level.starCountKey);
            // A missing unlock key counts as unlocked, so such a level is judged by its stars
            // alone.
            int unlocked = level.unlockKey.empty() ? 1 : H::GetInt_Encyrpted(level.unlockKey);
            // Kept means three stars and unlocked: LEVEL_FOREST with 3 and 1 passes as first of
            // its theme, LEVEL_FOREST_SENIOR passes once it is not fully kept. A half reset, say 0
            // stars but still unlocked, gets past this line and turns the result false in the next
            // one.
            EXPECT_EQ(firstOfTheme, stars == 3 && unlocked == 1) << level.levelName;
            reset = reset && (firstOfTheme || (stars == 0 && unlocked == 0));
        }
        return reset;
    }
};

} // namespace

TEST_F(VersionHandlerTest, RunsTheStepsThatLieBetweenTheVersions) {
    // The stored version must order before 1.2.0 and the running one must be 1.2.0 or later. As
    // text, "0" and the empty string order before 1.2.0 too, so both need an exclusion of their
    // own.
    struct Case {
        std::u16string stored;
        const char* running;
        bool migrates;
    } cases[] = {
        {u"1.1.3", "1.2.0", true},   {u"1.1.3", "1.4.2", true},
        {u"1.10.0", "1.2.0", true}, // text order: 1.10.0 lies before 1.2.0
        {u"0", "1.2.0", false},     // a fresh install has nothing to migrate
        {u"1.2.0", "1.4.2", false},  {u"1.1.3", "1.1.9", false},
        {u"1.1.3", "1.10.0", false}, // 1.10.0 orders before 1.2.0 as text
        {u"", "1.4.2", false},       // unknown (damaged) record: never reset progress for it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Utf8FromUtf16Lossy(c.stored) + " -> " + c.running);
        // The cases share one store, so progress is written afresh before each.
        StoreFinishedGame(c.stored);
        engine::Application::version = c.running;
        engine::LogCapture log;
        VersionHandler handler;
        // Holds what was read at construction, not the version recorded afterwards.
        EXPECT_EQ(handler.lastRegisteredVersion, engine::Utf8FromUtf16Lossy(c.stored));
        EXPECT_EQ(log.Count("Executing 1.2.0"), c.migrates ? 1 : 0);
        if (c.migrates) {
            EXPECT_TRUE(ProgressWasReset());
        }
        EXPECT_TRUE(log.Contains(std::string("App Version: ") + c.running));
        EXPECT_TRUE(log.Contains(std::string("Setting new Last Registered Version to: ") + c.running));
        EXPECT_EQ(engine::Utf8FromUtf16Lossy(H::GetString_Encyrpted(H::LAST_REGISTERED_VERSION)), c.running);
    }
}

TEST_F(VersionHandlerTest, StepRunsOnceThenTheSameVersionWritesNothing) {
    StoreFinishedGame(u"1.1.3");
    engine::Application::version = "1.2.0";
    { VersionHandler first; }
    H::SetInt_Encyrpted(H::SCENE_FOREST_SENIOR_UNLOCKED, 1); // the player plays on after the upgrade
    prefs.store->writtenKeys.clear();

    engine::LogCapture log;
    VersionHandler second;
    EXPECT_TRUE(log.Contains("Last Registered Version: 1.2.0"));
    EXPECT_EQ(log.Count("Executing 1.2.0"), 0);
    EXPECT_EQ(log.Count("Setting new Last Registered Version"), 0);
    EXPECT_TRUE(prefs.store->writtenKeys.empty());
    EXPECT_EQ(H::GetInt_Encyrpted(H::SCENE_FOREST_SENIOR_UNLOCKED), 1);
}

TEST_F(VersionHandlerTest, FailedStepLeavesTheOldVersionSoItRunsAgain) {
    StoreFinishedGame(u"1.1.3");
    engine::Application::version = "1.2.0";
    // Only batches fail here; a single write would still succeed. The old version staying in place
    // therefore shows that the handler does not record the new one by itself after a failed step.
    prefs.store->failBatches = true;
    { VersionHandler failed; }
    EXPECT_EQ(H::GetString_Encyrpted(H::LAST_REGISTERED_VERSION), u"1.1.3");

    prefs.store->failBatches = false;
    engine::LogCapture log;
    VersionHandler retried;
    EXPECT_EQ(log.Count("Executing 1.2.0"), 1);
    EXPECT_TRUE(ProgressWasReset());
    EXPECT_EQ(H::GetString_Encyrpted(H::LAST_REGISTERED_VERSION), u"1.2.0");
}
