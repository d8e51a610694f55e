#pragma once
// The fifteen hoop models, one per Adventure level, built by one builder from a table of per-level
// descriptions. Real units at scale 1: a regulation rim 3.05 m high with a 0.45 m inner diameter, a
// 1.8 m × 1.05 m backboard. The model's origin is on the ground below the backboard; the player stands
// on its +z side.
#include "engine/core/Template.h"
#include "game/core/LevelNames.h"

namespace game {

/// Height of the rim above the hoop's floor at scale 1, metres.
inline constexpr float RIM_HEIGHT = 3.05f;
/// Inner radius of the rim at scale 1, metres.
inline constexpr float RIM_INNER_RADIUS = 0.225f;
/// Horizontal distance from the backboard's face to the rim's centre at scale 1, metres.
inline constexpr float RIM_OFFSET_FROM_BACKBOARD = 0.385f;

/// The hoop model of the level, with every named part and its play values.
engine::Template HoopTemplate(LevelNames level);

} // namespace game
