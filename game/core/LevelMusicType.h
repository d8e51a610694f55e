#pragma once
#include "game/core/MusicType.h"

#include <string_view>

namespace game {

/// The theme music of a level by its name (any tier of CLASSIC, FOREST, WINTER, HALLOWEEN, BEACH);
/// Classic for any other name.
MusicType LevelMusicType(std::string_view levelName);

} // namespace game
