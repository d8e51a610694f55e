#pragma once
// Drawing primitives of the interface's look, on ImGui draw lists: rounded boxes shaded top to bottom,
// soft shadows and colour arithmetic. Pixels of the draw list (origin top left).
#include <imgui.h>

namespace dribbix::play {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

/// Moves the colour towards white (amount > 0) or black (amount < 0), by |amount| of the way.
Rgba Lighten(Rgba c, float amount);
/// Mixes the colour towards grey, by amount (0..1).
Rgba Desaturate(Rgba c, float amount);
ImU32 ToU32(Rgba c);

/// A filled rounded box shaded from top to bottom colour.
void ShadedBox(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, Rgba top, Rgba bottom,
               ImDrawFlags corners = ImDrawFlags_RoundCornersAll);
/// A filled ellipse (ImGui 1.86 has none).
void FilledEllipse(ImDrawList& list, ImVec2 centre, float radiusX, float radiusY, ImU32 colour);
/// A blurred-looking shadow around a box: a few widening rounded boxes, fainter outwards.
void SoftShadow(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, float spread, float alpha);

} // namespace dribbix::play
