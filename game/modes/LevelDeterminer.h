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
    /// The Adventure levels, one per LevelNames value (0 to LEVEL_COUNT - 1).
    static constexpr int32_t LEVEL_COUNT = 15;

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
    void LoadLevel_Classic() { LoadLevelAt(LevelNames::LEVEL_CLASSIC_JUNIOR); }
    void LoadLevel_Classic_Senior() { LoadLevelAt(LevelNames::LEVEL_CLASSIC_SENIOR); }
    void LoadLevel_Classic_Torvel() { LoadLevelAt(LevelNames::LEVEL_CLASSIC_TORVEL); }
    void LoadLevel_Forest() { LoadLevelAt(LevelNames::LEVEL_FOREST_JUNIOR); }
    void LoadLevel_Forest_Senior() { LoadLevelAt(LevelNames::LEVEL_FOREST_SENIOR); }
    void LoadLevel_Forest_Torvel() { LoadLevelAt(LevelNames::LEVEL_FOREST_TORVEL); }
    void LoadLevel_Winter() { LoadLevelAt(LevelNames::LEVEL_WINTER_JUNIOR); }
    void LoadLevel_Winter_Senior() { LoadLevelAt(LevelNames::LEVEL_WINTER_SENIOR); }
    void LoadLevel_Winter_Torvel() { LoadLevelAt(LevelNames::LEVEL_WINTER_TORVEL); }
    void LoadLevel_Halloween() { LoadLevelAt(LevelNames::LEVEL_HALLOWEEN_JUNIOR); }
    void LoadLevel_Halloween_Senior() { LoadLevelAt(LevelNames::LEVEL_HALLOWEEN_SENIOR); }
    void LoadLevel_Halloween_Torvel() { LoadLevelAt(LevelNames::LEVEL_HALLOWEEN_TORVEL); }
    void LoadLevel_Beach() { LoadLevelAt(LevelNames::LEVEL_BEACH_JUNIOR); }
    void LoadLevel_Beach_Senior() { LoadLevelAt(LevelNames::LEVEL_BEACH_SENIOR); }
    void LoadLevel_Beach_Torvel() { LoadLevelAt(LevelNames::LEVEL_BEACH_TORVEL); }

    /// The hoop model field of the level (classicHoop for LEVEL_CLASSIC_JUNIOR, and so on); null for a
    /// value outside the fifteen.
    engine::Template* HoopOf(LevelNames level);

    /// Makes the level of that exact name current again, as a fresh record; other names do nothing.
    void LoadThisLevel(std::string_view currentLevelName);
    /// Makes the level after it in play order current; the last level and other names do nothing.
    void LoadNextLevel(std::string_view currentLevelName);
    void SaveLevelDataToGameStateTracker(std::shared_ptr<LevelData> level);
    /// Replaces the level's target score for records built afterwards; 0 keeps it, and a negative
    /// score is refused (logged).
    void UpdateRemoteLevelSettings(LevelNames levelName, int32_t updatedLevelScore);

private:
    /// The one loader behind the fifteen named operations.
    void LoadLevelAt(LevelNames level);
    bool duplicate_ = false;
};

} // namespace game
