/*
 * Checks the static record of what the game is doing, and two lookups from a number or a name. The
 * record is shared by the whole process, so its starting values are copied before any test runs,
 * and Reset must bring back exactly those.
 */
#include "game/core/GameStateTracker.h"

#include "game/core/LevelMusicType.h"
#include "game/core/SceneSizes.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Taken during static initialisation, before any test can have changed the record.
const GameState startState = GameStateTracker::gameState;
const GameMode startMode = GameStateTracker::gameMode;
const float startSize = GameStateTracker::sceneSize;
const bool startHasLevel = GameStateTracker::levelData != nullptr;

} // namespace

TEST(GameStateTracker, StartsInAdventureOutdoorWithoutALevel) {
    EXPECT_EQ(startState, GameState::Navigating);
    EXPECT_EQ(startMode, GameMode::Adventure);
    EXPECT_EQ(startSize, 0.9f);
    EXPECT_FALSE(startHasLevel);

    // Each field gets a value other than its starting one, so a Reset that skipped a field would
    // fail below. The same call leaves the shared record as later tests expect it.
    GameStateTracker::gameState = GameState::PlayingMulti;
    GameStateTracker::gameMode = GameMode::Client;
    GameStateTracker::sceneSize = SceneSizes::Table;
    GameStateTracker::levelData = std::make_shared<LevelData>(LevelData{.levelName = "LEVEL_BEACH"});
    GameStateTracker::Reset();
    EXPECT_EQ(GameStateTracker::gameState, startState);
    EXPECT_EQ(GameStateTracker::gameMode, startMode);
    EXPECT_EQ(GameStateTracker::sceneSize, startSize);
    EXPECT_EQ(GameStateTracker::levelData, nullptr);
}

// States outside 0 to 2 give no size: 3 is not clamped to 0.9 and -1 is not clamped to 0.12.
TEST(GameStateTracker, SceneSizeStateMapsToTheThreeScalesOnly) {
    struct Case {
        int state;
        std::optional<float> size;
    } cases[] = {{0, 0.12f}, {1, 0.5f}, {2, 0.9f}, {3, std::nullopt}, {-1, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(SceneSizeForState(c.state), c.size) << c.state;
}

// Names must match whole, and Classic doubles as the fallback. LEVEL_FOREST_JUNIOR and
// LEVEL_FORESTX both begin with LEVEL_FOREST yet give Classic, so matching by prefix would fail
// here.
TEST(GameStateTracker, LevelMusicTypeByTheme) {
    struct Case {
        const char* levelName;
        MusicType music;
    } cases[] = {
        {"LEVEL_CLASSIC", MusicType::Classic},
        {"LEVEL_CLASSIC_TORVEL", MusicType::Classic},
        {"LEVEL_FOREST", MusicType::Forest},
        {"LEVEL_FOREST_SENIOR", MusicType::Forest},
        {"LEVEL_WINTER_TORVEL", MusicType::Winter},
        {"LEVEL_HALLOWEEN_SENIOR", MusicType::Halloween},
        {"LEVEL_BEACH", MusicType::Beach},
        {"LEVEL_BEACH_TORVEL", MusicType::Beach},
        {"LEVEL_FOREST_JUNIOR", MusicType::Classic},
        {"LEVEL_FORESTX", MusicType::Classic},
        {"", MusicType::Classic},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelMusicType(c.levelName), c.music) << c.levelName;
}
