/*
 * Numbers the fifteen level-completion events and maps each number to a text equal to its
 * enumerator's name. The numbers are laid out in groups of three, one group per theme, and the
 * text comes from a switch that needs no table or allocation. A new level therefore needs both an
 * enumerator and a case.
 */
#pragma once
// The analytics event of each Adventure level, in its own header because every hoop record names one.
#include <string_view>

namespace game {

/// One per Adventure level, in level order; a hoop names the event of its level.
enum class LevelCompleteCustomEvents {
    // The value is theme times 3 plus tier, with Junior 0, Senior 1 and Torvel 2: Forest is theme
    // 1, so its Senior level is 1 * 3 + 1 = 4.
    LEVEL_CLASSIC_JUNIOR_COMPLETED = 0,
    LEVEL_CLASSIC_SENIOR_COMPLETED = 1,
    LEVEL_CLASSIC_TORVEL_COMPLETED = 2,
    LEVEL_FOREST_JUNIOR_COMPLETED = 3,
    LEVEL_FOREST_SENIOR_COMPLETED = 4,
    LEVEL_FOREST_TORVEL_COMPLETED = 5,
    LEVEL_WINTER_JUNIOR_COMPLETED = 6,
    LEVEL_WINTER_SENIOR_COMPLETED = 7,
    LEVEL_WINTER_TORVEL_COMPLETED = 8,
    LEVEL_HALLOWEEN_JUNIOR_COMPLETED = 9,
    LEVEL_HALLOWEEN_SENIOR_COMPLETED = 10,
    LEVEL_HALLOWEEN_TORVEL_COMPLETED = 11,
    // Beach is theme 4, so its group starts at 4 * 3 = 12 and ends the range at 14.
    LEVEL_BEACH_JUNIOR_COMPLETED = 12,
    LEVEL_BEACH_SENIOR_COMPLETED = 13,
    LEVEL_BEACH_TORVEL_COMPLETED = 14,
};

// The returned view points at a string literal, so it stays valid for the whole run and callers
// may keep it without copying.
constexpr std::string_view EventName(LevelCompleteCustomEvents event) {
    // There is no default case, which lets a compiler that checks enum switches warn when an
    // enumerator is left out.
    switch (event) {
    case LevelCompleteCustomEvents::LEVEL_CLASSIC_JUNIOR_COMPLETED:
        return "LEVEL_CLASSIC_JUNIOR_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_CLASSIC_SENIOR_COMPLETED:
        return "LEVEL_CLASSIC_SENIOR_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_CLASSIC_TORVEL_COMPLETED:
        return "LEVEL_CLASSIC_TORVEL_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_FOREST_JUNIOR_COMPLETED:
        return "LEVEL_FOREST_JUNIOR_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_FOREST_SENIOR_COMPLETED:
        return "LEVEL_FOREST_SENIOR_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_FOREST_TORVEL_COMPLETED:
        return "LEVEL_FOREST_TORVEL_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_WINTER_JUNIOR_COMPLETED:
        return "LEVEL_WINTER_JUNIOR_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_WINTER_SENIOR_COMPLETED:
        return "LEVEL_WINTER_SENIOR_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_WINTER_TORVEL_COMPLETED:
        return "LEVEL_WINTER_TORVEL_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_HALLOWEEN_JUNIOR_COMPLETED:
        return "LEVEL_HALLOWEEN_JUNIOR_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_HALLOWEEN_SENIOR_COMPLETED:
        return "LEVEL_HALLOWEEN_SENIOR_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_HALLOWEEN_TORVEL_COMPLETED:
        return "LEVEL_HALLOWEEN_TORVEL_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_BEACH_JUNIOR_COMPLETED:
        return "LEVEL_BEACH_JUNIOR_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_BEACH_SENIOR_COMPLETED:
        return "LEVEL_BEACH_SENIOR_COMPLETED";
    case LevelCompleteCustomEvents::LEVEL_BEACH_TORVEL_COMPLETED:
        return "LEVEL_BEACH_TORVEL_COMPLETED";
    }
    // Reached only by a number outside the enumerators, such as 15 cast to the type; the caller
    // then gets an empty view.
    return {};
}

} // namespace game
