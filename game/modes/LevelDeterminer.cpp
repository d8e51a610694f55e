/*
 * Turns a row of a constant table into the current level. The named loaders, LoadThisLevel and
 * LoadNextLevel all end in LoadLevelAt, which checks the unlock flag, fills a new LevelData and
 * hands it to GameStateTracker. Names, times and unlock keys come from the table, hoops from the
 * component's own fields, and target scores from levelsScore. Awake has to fill that map before a
 * level is loaded, and UpdateRemoteLevelSettings may replace its entries later.
 */
#include "game/modes/LevelDeterminer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ar/MakeThisSingleton.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/services/RemoteSettingsKeys.h"

#include <array>
#include <string>

namespace game {
namespace {

// One level of the table. A row's position is its place in play order, so moving a row changes
// what LoadNextLevel loads.
struct LevelRow {
    const char* levelName;
    LevelNames key;
    // A pointer to member: the constant table names the field, and this->* reads it from the live
    // component.
    engine::Template LevelDeterminer::*hoop;
    int32_t scoreNeeded;
    int32_t totalTime;
    int32_t starTime1, starTime2, starTime3;
    std::u16string_view unlockKey; ///< empty: always open
};

using H = PlayerPrefsHandler;
using L = LevelDeterminer;

// Play order. The tiers share their times: junior 60 s, senior 75 s, torvel 90 s.
const std::array<LevelRow, 15> LEVELS = {{
    {"LEVEL_CLASSIC", LevelNames::LEVEL_CLASSIC_JUNIOR, &L::classicHoop, 100, 60, 6, 9, 12, {}},
    {"LEVEL_CLASSIC_SENIOR", LevelNames::LEVEL_CLASSIC_SENIOR, &L::classicSeniorHoop, 150, 75, 8, 12, 15,
     H::SCENE_CLASSIC_SENIOR_UNLOCKED},
    {"LEVEL_CLASSIC_TORVEL", LevelNames::LEVEL_CLASSIC_TORVEL, &L::classicTorvelHoop, 225, 90, 9, 14, 18,
     H::SCENE_CLASSIC_TORVEL_UNLOCKED},
    {"LEVEL_FOREST", LevelNames::LEVEL_FOREST_JUNIOR, &L::forestHoop, 180, 60, 6, 9, 12,
     H::SCENE_FOREST_UNLOCKED},
    {"LEVEL_FOREST_SENIOR", LevelNames::LEVEL_FOREST_SENIOR, &L::forestSeniorHoop, 260, 75, 8, 12, 15,
     H::SCENE_FOREST_SENIOR_UNLOCKED},
    {"LEVEL_FOREST_TORVEL", LevelNames::LEVEL_FOREST_TORVEL, &L::forestTorvelHoop, 340, 90, 9, 14, 18,
     H::SCENE_FOREST_TORVEL_UNLOCKED},
    {"LEVEL_WINTER", LevelNames::LEVEL_WINTER_JUNIOR, &L::winterHoop, 300, 60, 6, 9, 12,
     H::SCENE_WINTER_UNLOCKED},
    {"LEVEL_WINTER_SENIOR", LevelNames::LEVEL_WINTER_SENIOR, &L::winterSeniorHoop, 375, 75, 8, 12, 15,
     H::SCENE_WINTER_SENIOR_UNLOCKED},
    {"LEVEL_WINTER_TORVEL", LevelNames::LEVEL_WINTER_TORVEL, &L::winterTorvelHoop, 600, 90, 9, 14, 18,
     H::SCENE_WINTER_TORVEL_UNLOCKED},
    {"LEVEL_HALLOWEEN", LevelNames::LEVEL_HALLOWEEN_JUNIOR, &L::halloweenHoop, 400, 60, 6, 9, 12,
     H::SCENE_HALLOWEEN_UNLOCKED},
    {"LEVEL_HALLOWEEN_SENIOR", LevelNames::LEVEL_HALLOWEEN_SENIOR, &L::halloweenSeniorHoop, 600, 75, 8, 12,
     15, H::SCENE_HALLOWEEN_SENIOR_UNLOCKED},
    {"LEVEL_HALLOWEEN_TORVEL", LevelNames::LEVEL_HALLOWEEN_TORVEL, &L::halloweenTorvelHoop, 700, 90, 9, 14,
     18, H::SCENE_HALLOWEEN_TORVEL_UNLOCKED},
    {"LEVEL_BEACH", LevelNames::LEVEL_BEACH_JUNIOR, &L::beachHoop, 600, 60, 6, 9, 12,
     H::SCENE_BEACH_UNLOCKED},
    {"LEVEL_BEACH_SENIOR", LevelNames::LEVEL_BEACH_SENIOR, &L::beachSeniorHoop, 750, 75, 8, 12, 15,
     H::SCENE_BEACH_SENIOR_UNLOCKED},
    {"LEVEL_BEACH_TORVEL", LevelNames::LEVEL_BEACH_TORVEL, &L::beachTorvelHoop, 1000, 90, 9, 14, 18,
     H::SCENE_BEACH_TORVEL_UNLOCKED},
}};

/// The row of a level name, or LEVELS.size() for a name outside the table.
size_t RowOf(std::string_view levelName) {
    // The match is exact, and junior names carry no suffix: "LEVEL_CLASSIC" finds row 0,
    // "LEVEL_CLASSIC_JUNIOR" finds nothing.
    for (size_t i = 0; i < LEVELS.size(); ++i)
        if (levelName == LEVELS[i].levelName) return i;
    // One past the last row means not found; callers must test for it before indexing LEVELS.
    return LEVELS.size();
}

/// The row of a level key, or LEVELS.size() for a value outside the fifteen.
size_t RowOf(LevelNames key) {
    for (size_t i = 0; i < LEVELS.size(); ++i)
        if (key == LEVELS[i].key) return i;
    return LEVELS.size();
}

} // namespace

void LevelDeterminer::Awake() {
    // The first table is kept for the whole process, so remote scores survive scene loads.
    if (MakeThisSingleton(*this)) {
        // A copy never fills its levelsScore, so the flag makes LoadLevelAt do nothing on it
        // instead of building a level with a target of 0.
        duplicate_ = true;
        return;
    }
    for (const LevelRow& row : LEVELS)
        levelsScore[row.key] = row.scoreNeeded;
}

void LevelDeterminer::LoadLevelAt(LevelNames key) {
    const size_t row = RowOf(key);
    if (duplicate_ || row >= LEVELS.size()) return;
    const LevelRow& level = LEVELS[row];
    // Only a stored 1 opens a level. The check also covers LoadThisLevel and LoadNextLevel, so
    // moving on to a locked level keeps the current one.
    if (!level.unlockKey.empty() && PlayerPrefsHandler::GetInt_Encyrpted(level.unlockKey) != 1) return;

    // A new record each time: code still holding the previous shared pointer keeps its old values.
    auto data = std::make_shared<LevelData>();
    data->levelName = level.levelName;
    data->hoop = this->*level.hoop;
    // Read from the map, not from level.scoreNeeded, so that a remote score takes effect.
    data->scoreNeeded = levelsScore[level.key];
    data->totalTime = level.totalTime;
    data->starTime1 = level.starTime1;
    data->starTime2 = level.starTime2;
    data->starTime3 = level.starTime3;
    SaveLevelDataToGameStateTracker(std::move(data));
}

// The pointer leads into this component, so it must not outlive it, and writing through it changes
// the hoop of later records.
engine::Template* LevelDeterminer::HoopOf(LevelNames level) {
    const size_t row = RowOf(level);
    return row < LEVELS.size() ? &(this->*LEVELS[row].hoop) : nullptr;
}

void LevelDeterminer::LoadThisLevel(std::string_view currentLevelName) {
    const size_t row = RowOf(currentLevelName);
    if (row < LEVELS.size()) LoadLevelAt(LEVELS[row].key);
}

void LevelDeterminer::LoadNextLevel(std::string_view currentLevelName) {
    const size_t row = RowOf(currentLevelName);
    // Row 2 (classic torvel) leads to row 3 (forest junior). Row 14 gives 15 and an unknown name
    // gives 16, and both fail the test.
    if (row + 1 < LEVELS.size()) LoadLevelAt(LEVELS[row + 1].key);
}

void LevelDeterminer::SaveLevelDataToGameStateTracker(std::shared_ptr<LevelData> level) {
    GameStateTracker::levelData = std::move(level);
}

void LevelDeterminer::UpdateRemoteLevelSettings(LevelNames levelName, int32_t updatedLevelScore) {
    if (updatedLevelScore == 0) return;
    if (updatedLevelScore < 0) {
        engine::Log::Warning("Remote target score " + std::to_string(updatedLevelScore) + " for " +
                             std::string(RemoteSettingsKeys::LevelKey(levelName)) + " refused; keeping " +
                             std::to_string(levelsScore[levelName]));
        return;
    }
    levelsScore[levelName] = updatedLevelScore;
    engine::Log::Info(std::string(RemoteSettingsKeys::LevelKey(levelName)) + "updated");
}

} // namespace game
