#pragma once
// The bonus pick-up that the bonus spawner creates around the hoop.
#include "engine/core/Template.h"

namespace game {

/// Radius of the bonus's trigger volume at scene size 1, metres.
inline constexpr float BONUS_RADIUS = 0.3f;

/// Root "Bonus": BonusBehaviour, a trigger sphere, a glowing ball that turns the colour of its kind.
engine::Template BonusTemplate();

} // namespace game
