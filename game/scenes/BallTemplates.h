#pragma once
// The six balls, one template per kind. Each kind plays differently only through its stats and its
// combo effect; every one of them is open to the player.
#include "engine/core/Template.h"
#include "game/core/BallType.h"

#include <vector>

namespace game {

/// Diameter of a ball at scene size 1, metres.
inline constexpr float BALL_DIAMETER = 0.24f;

/// The ball of that kind: its stats, sounds, combo particles, collider and look.
engine::Template BallTemplate(BallType type);
/// Every ball in the order the ball selection lists them (Classic first).
std::vector<engine::Template> AllBallTemplates();

} // namespace game
