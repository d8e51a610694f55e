#pragma once
#include <cstdint>

namespace game {

/// The scene size as it travels between phones; SceneSizeForState maps it to the scale.
enum class SceneSizeState : int32_t {
    Table = 0,
    Floor = 1,
    OutDoor = 2,
};

} // namespace game
