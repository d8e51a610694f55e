#pragma once
// The keys the game reads from the remote settings, with the value each one has when it is missing.
#include "game/core/LevelNames.h"

#include <array>
#include <string_view>

namespace game {

struct RemoteSettingsKeys {
    /// Target score of each Adventure level, in LevelNames order; 0 (the default) keeps the built-in score.
    static constexpr std::array<std::string_view, 15> LEVEL_KEYS = {
        "LEVEL_CLASSIC_JUNIOR", "LEVEL_CLASSIC_SENIOR",   "LEVEL_CLASSIC_TORVEL",   "LEVEL_FOREST_JUNIOR",
        "LEVEL_FOREST_SENIOR",  "LEVEL_FOREST_TORVEL",    "LEVEL_WINTER_JUNIOR",    "LEVEL_WINTER_SENIOR",
        "LEVEL_WINTER_TORVEL",  "LEVEL_HALLOWEEN_JUNIOR", "LEVEL_HALLOWEEN_SENIOR", "LEVEL_HALLOWEEN_TORVEL",
        "LEVEL_BEACH_JUNIOR",   "LEVEL_BEACH_SENIOR",     "LEVEL_BEACH_TORVEL",
    };
    static constexpr int LEVEL_SCORE_DEFAULT = 0;

    /// Which ad network serves rewarded videos (see AdSwitch).
    static constexpr std::string_view AD_SWITCH = "AdSwitch";
    static constexpr int AD_SWITCH_DEFAULT = 1;

    /// At a time-out the extra-time video is always offered from this share of the target score on.
    static constexpr std::string_view VIDEO_AD_SCORE_RATIO = "VIDEO_AD_SCORE_RATIO";
    static constexpr float VIDEO_AD_SCORE_RATIO_DEFAULT = 0.8f;
    /// Otherwise, the chance of offering it after 0, 1, and 2 or more failures in a row.
    static constexpr std::string_view SQ1_VIDEO_PROBABILITY = "SQ1_VIDEO_PROBABILITY";
    static constexpr float SQ1_VIDEO_PROBABILITY_DEFAULT = 0.25f;
    static constexpr std::string_view SQ2_VIDEO_PROBABILITY = "SQ2_VIDEO_PROBABILITY";
    static constexpr float SQ2_VIDEO_PROBABILITY_DEFAULT = 0.5f;
    static constexpr std::string_view SQ3_VIDEO_PROBABILITY = "SQ3_VIDEO_PROBABILITY";
    static constexpr float SQ3_VIDEO_PROBABILITY_DEFAULT = 1.0f;

    /// The key of a level's target score.
    static constexpr std::string_view LevelKey(LevelNames level) { return LEVEL_KEYS[size_t(level)]; }
};

} // namespace game
