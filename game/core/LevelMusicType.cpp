/*
 * Finds a level's music by trying each theme name with each tier suffix.
 */
#include "game/core/LevelMusicType.h"

#include <array>

namespace game {

MusicType LevelMusicType(std::string_view levelName) {
    struct Theme {
        std::string_view name;
        MusicType music;
    };
    static constexpr std::array<Theme, 5> THEMES{{{"LEVEL_CLASSIC", MusicType::Classic},
                                                  {"LEVEL_FOREST", MusicType::Forest},
                                                  {"LEVEL_WINTER", MusicType::Winter},
                                                  {"LEVEL_HALLOWEEN", MusicType::Halloween},
                                                  {"LEVEL_BEACH", MusicType::Beach}}};
    // The length test makes the match exact. "LEVEL_FOREST_SENIOR" has 12 + 7 = 19 characters and
    // fits the forest theme with "_SENIOR"; without that test the empty suffix would let
    // "LEVEL_FOREST_X" pass as well.
    for (const Theme& theme : THEMES)
        for (std::string_view tier : {"", "_SENIOR", "_TORVEL"})
            if (levelName.size() == theme.name.size() + tier.size() && levelName.starts_with(theme.name) &&
                levelName.ends_with(tier))
                return theme.music;
    return MusicType::Classic;
}

} // namespace game
