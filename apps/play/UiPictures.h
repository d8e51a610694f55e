#pragma once
// Pictures the interface draws in a widget's box: a ball of a kind, shaded as a sphere with its seams
// turning, and the game's logo.
#include "apps/play/BallLooks.h"

#include <imgui.h>

namespace dribbix::play {

/// A ball centred in the draw list, radius in pixels, turned by yaw (radians) about its upright axis.
void DrawBallPicture(ImDrawList& list, ImVec2 centre, float radius, const BallLook& look, float yaw,
                     float alpha);

/// The logo: the name in the display face, orange to gold with a dark outline, a ball in front of it,
/// fitted into the box.
void DrawLogo(ImDrawList& list, ImFont* display, ImVec2 min, ImVec2 max, const char* name, float yaw,
              float alpha);

} // namespace dribbix::play
