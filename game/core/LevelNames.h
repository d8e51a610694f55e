#pragma once
#include <cstdint>

namespace game {

/// The fifteen Adventure levels, keys of the level score table. Junior keys end in _JUNIOR while the
/// junior level names carry no tier suffix.
enum class LevelNames : int32_t {
    LEVEL_CLASSIC_JUNIOR = 0,
    LEVEL_CLASSIC_SENIOR = 1,
    LEVEL_CLASSIC_TORVEL = 2,
    LEVEL_FOREST_JUNIOR = 3,
    LEVEL_FOREST_SENIOR = 4,
    LEVEL_FOREST_TORVEL = 5,
    LEVEL_WINTER_JUNIOR = 6,
    LEVEL_WINTER_SENIOR = 7,
    LEVEL_WINTER_TORVEL = 8,
    LEVEL_HALLOWEEN_JUNIOR = 9,
    LEVEL_HALLOWEEN_SENIOR = 10,
    LEVEL_HALLOWEEN_TORVEL = 11,
    LEVEL_BEACH_JUNIOR = 12,
    LEVEL_BEACH_SENIOR = 13,
    LEVEL_BEACH_TORVEL = 14,
};

} // namespace game
