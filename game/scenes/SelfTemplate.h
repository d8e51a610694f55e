#pragma once
// The player's marker, which the thrower creates and moves with the camera, so that the player collects
// bonuses by walking into them and sees the smoke of another player's smoke bonus.
#include "engine/core/Template.h"

namespace game {

/// Radius of the marker's body around the camera, metres (the phone's own size, never scaled).
inline constexpr float SELF_RADIUS = 0.1f;

/// Root "Self": Self on a kinematic sphere body, with its hidden child "Smoke".
engine::Template SelfTemplate();

} // namespace game
