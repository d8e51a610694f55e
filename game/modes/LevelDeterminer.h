#pragma once
// The level table: the fifteen Adventure levels with their hoop, round length, target score and star
// times, in play order. It builds a fresh LevelData record on request and makes it the current level.
// One instance lives for the whole process (a later copy removes itself), so target scores changed by
// the remote settings last until the process ends.
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/core/LevelData.h"
#include "game/core/LevelNames.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

namespace game {

class LevelDeterminer : public engine::Component {
public:
    engine::Template classicHoop, classicSeniorHoop, classicTorvelHoop;
    engine::Template forestHoop, forestSeniorHoop, forestTorvelHoop;
    engine::Template winterHoop, winterSeniorHoop, winterTorvelHoop;
    engine::Template halloweenHoop, halloweenSeniorHoop, halloweenTorvelHoop;
    engine::Template beachHoop, beachSeniorHoop, beachTorvelHoop;

    /// Target score per level, filled with the built-in scores when the component is created.
    std::map<LevelNames, int32_t> levelsScore;

    /// Removes itself when a level table already exists; otherwise survives scene loads.
    void Awake() override;

    // Make that level current; a locked level (unlock key not 1) leaves the current level as it was.
    void LoadLevel_Classic();
    void LoadLevel_Classic_Senior();
    void LoadLevel_Classic_Torvel();
    void LoadLevel_Forest();
    void LoadLevel_Forest_Senior();
    void LoadLevel_Forest_Torvel();
    void LoadLevel_Winter();
    void LoadLevel_Winter_Senior();
    void LoadLevel_Winter_Torvel();
    void LoadLevel_Halloween();
    void LoadLevel_Halloween_Senior();
    void LoadLevel_Halloween_Torvel();
    void LoadLevel_Beach();
    void LoadLevel_Beach_Senior();
    void LoadLevel_Beach_Torvel();

    /// Makes the level of that exact name current again, as a fresh record; other names do nothing.
    void LoadThisLevel(std::string_view currentLevelName);
    /// Makes the level after it in play order current; the last level and other names do nothing.
    void LoadNextLevel(std::string_view currentLevelName);
    void SaveLevelDataToGameStateTracker(std::shared_ptr<LevelData> level);
    /// Replaces the level's target score for records built afterwards; 0 keeps it, and a negative
    /// score is refused (logged).
    void UpdateRemoteLevelSettings(LevelNames levelName, int32_t updatedLevelScore);

private:
    void LoadLevelAt(size_t row);
    bool duplicate_ = false;
};

} // namespace game
