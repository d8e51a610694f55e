#pragma once
#include <cstdint>

namespace game {

/// The kind of a ball.
enum class BallType : int32_t {
    Classic = 0,
    Creamy = 1,
    Ice = 2,
    Toxic = 3,
    Mighty = 4,
    Fury = 5,
};

} // namespace game
