#pragma once
#include <cstdint>

namespace game {

/// State of the hoop placer.
enum class ModelPlacementState : int32_t {
    SearchingPlane = 0,
    UserPlacingModel = 1,
    ModelIsPlaced = 2,
};

} // namespace game
