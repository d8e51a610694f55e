#pragma once
// The record of one Adventure level, built by the level table and shared by reference.
#include "engine/core/Template.h"

#include <cstdint>
#include <string>

namespace game {

struct LevelData {
    std::string levelName;   ///< e.g. "LEVEL_CLASSIC", "LEVEL_FOREST_SENIOR"
    engine::Template hoop{}; ///< the hoop model this level plays on; its root carries a Hoop
    int32_t scoreNeeded = 0; ///< score to reach
    int32_t totalTime = 0;   ///< round length, seconds
    int32_t starTime1 = 0;   ///< seconds still left for one star
    int32_t starTime2 = 0;   ///< seconds still left for two stars
    int32_t starTime3 = 0;   ///< seconds still left for three stars
};

} // namespace game
