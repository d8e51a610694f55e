#pragma once
#include <cstdint>

namespace game {

/// Theme music of the play scene.
enum class MusicType : int32_t {
    Classic = 0,
    Forest = 1,
    Winter = 2,
    Halloween = 3,
    Beach = 4,
    None = 5,
};

} // namespace game
