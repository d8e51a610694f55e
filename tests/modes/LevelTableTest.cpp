// The level table: locked levels, the play order, remote target scores and the one table of the process;
// and the remote game data that feeds it.
#include "tests/modes/RoundFixture.h"

#include "game/core/LevelLoader.h"
#include "game/core/SceneNames.h"
#include "game/scenes/GameScenes.h"
#include "game/services/RemoteGameDataUpdater.h"
#include "platform/remote_settings/RemoteSettings.h"

#include <map>

namespace modes_test {
namespace {

using game::GameStateTracker;
using game::LevelNames;

class LevelTableTest : public RoundFixture {};

TEST_F(LevelTableTest, LockedLevelLeavesTheCurrentLevelAsItWas) {
    table->LoadLevel_Classic();
    // Records are compared by identity, not by content, so an equal result below means that no new
    // record was put in place.
    const auto current = GameStateTracker::levelData;
    ASSERT_TRUE(current);
    table->LoadLevel_Forest();
    EXPECT_EQ(GameStateTracker::levelData, current);
    StoreInt(H::SCENE_FOREST_UNLOCKED, 2); // only exactly 1 opens a level
    table->LoadLevel_Forest();
    EXPECT_EQ(GameStateTracker::levelData, current);
    StoreInt(H::SCENE_FOREST_UNLOCKED, 1);
    table->LoadLevel_Forest();
    EXPECT_EQ(GameStateTracker::levelData->levelName, "LEVEL_FOREST");
    EXPECT_EQ(GameStateTracker::levelData->scoreNeeded, 180);
}

TEST_F(LevelTableTest, NextLevelFollowsThePlayOrderAndStopsAtTheLast) {
    // A locked level leaves the current record in place, which the loop below would take for the
    // end of the order. Levels without an unlock key are open from the start.
    for (const auto& level : H::LevelKeyTable())
        if (!level.unlockKey.empty()) StoreInt(level.unlockKey, 1);
    table->LoadLevel_Classic();
    int levels = 1;
    for (;;) {
        const std::string name = GameStateTracker::levelData->levelName;
        table->LoadNextLevel(name);
        // The one way out of the loop: the last level has no successor, so loading the next one
        // leaves the name as it was.
        if (GameStateTracker::levelData->levelName == name) break;
        EXPECT_EQ(GameStateTracker::levelData->levelName, game::LevelLoader::GetNextLevelName(name));
        ++levels;
    }
    // The count starts at 1 for the classic level, so 14 successful steps make 15.
    EXPECT_EQ(levels, 15);
    const auto last = GameStateTracker::levelData;
    EXPECT_EQ(last->levelName, "LEVEL_BEACH_TORVEL");
    EXPECT_EQ(last->totalTime, 90);
    EXPECT_EQ(last->starTime3, 18);
    // Names outside the table change nothing either; the same level comes back as a fresh record.
    table->LoadNextLevel("LEVEL_BEACH_TORVEL");
    table->LoadNextLevel("LEVEL_MOON");
    // Names are matched with their case, so the lower-case spelling counts as unknown.
    table->LoadThisLevel("level_classic");
    EXPECT_EQ(GameStateTracker::levelData, last);
    table->LoadThisLevel("LEVEL_BEACH_TORVEL");
    EXPECT_NE(GameStateTracker::levelData, last);
    EXPECT_EQ(GameStateTracker::levelData->levelName, "LEVEL_BEACH_TORVEL");
}

TEST_F(LevelTableTest, RemoteScoreReplacesTheTargetOfLaterRecordsOnly) {
    struct Case {
        int remote;
        int scoreNeeded;
        const char* log; ///< empty: nothing logged
    };
    // The order matters, because the table keeps its score from case to case. 0 and -5 are ignored
    // and leave the 120 of the first case, not the original 100. The last case shows that a
    // positive value may also lower a target.
    const Case cases[] = {{120, 120, "LEVEL_CLASSIC_JUNIORupdated"},
                          {0, 120, ""},
                          {-5, 120, ""},
                          {90, 90, "LEVEL_CLASSIC_JUNIORupdated"}};
    table->LoadLevel_Classic();
    // Taken before the first update, to show at the end that a record already handed out is not
    // changed.
    const auto playing = GameStateTracker::levelData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        engine::LogCapture log;
        table->UpdateRemoteLevelSettings(LevelNames::LEVEL_CLASSIC_JUNIOR, c.remote);
        // An update reaches the table, not the current record, so the level has to be loaded again
        // to see the new target.
        table->LoadLevel_Classic();
        EXPECT_EQ(GameStateTracker::levelData->scoreNeeded, c.scoreNeeded);
        EXPECT_EQ(log.Contains(c.log), *c.log != 0);
    }
    EXPECT_EQ(playing->scoreNeeded, 100); // the record in play keeps its target
}

TEST_F(LevelTableTest, SecondTableInALaterSceneRemovesItselfAndTheFirstKeepsItsScores) {
    auto addTable = [](engine::Engine& e) {
        e.CreateObject("LevelDeterminer").AddComponent<game::LevelDeterminer>();
    };
    engine.RegisterScene("A", addTable);
    engine.RegisterScene("B", addTable);
    // The fixture's own table has to go first. Otherwise the one in scene A would be the second
    // table and would remove itself.
    engine.DestroyNow(&table->gameObject());
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    auto* first = engine.FindObjectOfType<game::LevelDeterminer>();
    // Marks the first table with a score other than the default of 1000, so the last check can
    // tell that its data lived through the scene change.
    first->UpdateRemoteLevelSettings(LevelNames::LEVEL_BEACH_TORVEL, 1200);
    ASSERT_TRUE(engine.LoadSceneNow("B"));
    // One frame passes before the count, so that the removal of the second table has taken effect.
    engine.Step(engine.fixedFrameTime);
    const auto tables = engine.FindObjectsOfType<game::LevelDeterminer>(true);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0], first);
    EXPECT_EQ(first->levelsScore[LevelNames::LEVEL_BEACH_TORVEL], 1200);
}

// --- remote game data ---------------------------------------------------------------------------------

struct FakeRemoteSettings : platform::RemoteSettings {
    // One map serves both getters. GetInt cuts off the fraction, so 0.75 read as an int gives 0,
    // and a missing key gives the caller's default.
    std::map<std::string, double> values;
    int GetInt(const std::string& key, int defaultValue) const override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : int(it->second);
    }
    float GetFloat(const std::string& key, float defaultValue) const override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : float(it->second);
    }
};

class RemoteGameDataTest : public RoundFixture {
protected:
    void StartUpdater() {
        // The service is provided before the updater is created, so it is there when the updater
        // starts. The engine gets a pointer to the member, so values changed later in a test need
        // no new registration.
        engine.ProvideService<platform::RemoteSettings>(&remote);
        engine.CreateObject("RemoteGameDataUpdater").AddComponent<game::RemoteGameDataUpdater>();
        engine.Step(engine.fixedFrameTime);
    }
    FakeRemoteSettings remote;
};

TEST_F(RemoteGameDataTest, NoRemoteValuesGiveTheDefaultsTwoSecondsAfterStart) {
    StartUpdater();
    // 1.9 and then 0.2 seconds enclose the two-second delay: at 1.9 the starting values still
    // stand, at 2.1 the defaults are in.
    engine.Run(1.9);
    EXPECT_EQ(game::AdSwitch, 0);
    EXPECT_EQ(Round::VIDEO_AD_SCORE_RATIO, 0.0f); // an early time-out offers the video whenever one is ready
    engine.Run(0.2);
    EXPECT_EQ(game::AdSwitch, 1);
    EXPECT_EQ(Round::VIDEO_AD_SCORE_RATIO, 0.8f);
    EXPECT_EQ(Round::SQ1_VIDEO_PROBABILITY, 0.25f);
    EXPECT_EQ(Round::SQ2_VIDEO_PROBABILITY, 0.5f);
    EXPECT_EQ(Round::SQ3_VIDEO_PROBABILITY, 1.0f);
    EXPECT_EQ(table->levelsScore[LevelNames::LEVEL_CLASSIC_JUNIOR], 100);
    EXPECT_EQ(table->levelsScore[LevelNames::LEVEL_BEACH_TORVEL], 1000);
}

TEST_F(RemoteGameDataTest, RemoteValuesReachTheTableAndLaterUpdatesFollow) {
    // A remote 0 means different things here: for AdSwitch it is a real value that replaces the
    // default of 1, for a level's target it is ignored and the 180 stays.
    remote.values = {{"LEVEL_BEACH_TORVEL", 1200},
                     {"LEVEL_FOREST_JUNIOR", 0},
                     {"AdSwitch", 0},
                     {"SQ3_VIDEO_PROBABILITY", 0.75}};
    engine::LogCapture log;
    StartUpdater();
    engine.Run(2.1);
    // AdSwitch is 0 before the updater runs as well, so the value alone would not show that it was
    // read. The message does.
    EXPECT_TRUE(log.Contains("SETTIN AD SWITCH VALUE TO: 0"));
    EXPECT_EQ(game::AdSwitch, 0);
    EXPECT_EQ(Round::SQ3_VIDEO_PROBABILITY, 0.75f);
    StoreInt(H::SCENE_BEACH_TORVEL_UNLOCKED, 1);
    table->LoadLevel_Beach_Torvel();
    EXPECT_EQ(GameStateTracker::levelData->scoreNeeded, 1200);
    EXPECT_EQ(table->levelsScore[LevelNames::LEVEL_FOREST_JUNIOR], 180); // 0 never lowers a target

    // New values change the target scores only.
    remote.values = {{"LEVEL_CLASSIC_SENIOR", 170}, {"AdSwitch", 5}};
    // The checks follow without a frame in between, so the updater has to take the scores over
    // inside this call.
    remote.updated.Emit();
    EXPECT_EQ(table->levelsScore[LevelNames::LEVEL_CLASSIC_SENIOR], 170);
    // The 5 is not taken over: the ad switch is read once, two seconds after the start, and keeps
    // its 0 in later updates.
    EXPECT_EQ(game::AdSwitch, 0);
}

TEST_F(RemoteGameDataTest, ThePlaySceneReadsTheValuesAndFollowsUpdatesDuringPlay) {
    engine.ProvideService<platform::RemoteSettings>(&remote);
    game::RegisterGameScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow(game::SceneNames::MENU));
    // Half a second is less than the two-second delay, so the values checked below can only come
    // from the updater of the play scene.
    engine.Run(0.5); // left before the menu's updater reads anything
    ASSERT_TRUE(engine.LoadSceneNow(game::SceneNames::LEVEL_CLASSIC));
    engine.Run(2.1);
    EXPECT_EQ(game::AdSwitch, 1);
    EXPECT_EQ(Round::VIDEO_AD_SCORE_RATIO, 0.8f);

    remote.values = {{"LEVEL_CLASSIC_SENIOR", 170}};
    remote.updated.Emit();
    // Looked up again after two scene loads instead of through the fixture's pointer, so the check
    // uses the table the engine holds now.
    auto* levels = engine.FindObjectOfType<game::LevelDeterminer>(true);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->levelsScore[LevelNames::LEVEL_CLASSIC_SENIOR], 170);
}

TEST_F(RemoteGameDataTest, WithoutALevelTableNothingIsRead) {
    engine.DestroyNow(&table->gameObject());
    StartUpdater();
    // Well past the two seconds, so the untouched values are not just the delay. Without a table
    // even the ad settings, which belong to no level, stay unread.
    engine.Run(3.0);
    EXPECT_EQ(game::AdSwitch, 0);
    EXPECT_EQ(Round::VIDEO_AD_SCORE_RATIO, 0.0f);
}

} // namespace
} // namespace modes_test
