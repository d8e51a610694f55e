/*
 * Does colour arithmetic on float channels and builds filled shapes from ImGui vertices. Colours
 * stay in floats while they are lightened or mixed, and ToU32 clamps and packs them for the draw
 * list. The shapes append to the caller's list, so later calls paint over earlier ones.
 */
#include "apps/play/WidgetShapes.h"

#include <algorithm>
#include <cmath>
#include <imgui_internal.h>

namespace dribbix::play {

Rgba Lighten(Rgba c, float amount) {
    // The sign picks the target, the size the share of the way: -0.35 takes a channel of 0.5 to
    // 0.5 - 0.5 * 0.35 = 0.325.
    const float target = amount > 0 ? 1.0f : 0.0f;
    const float t = std::clamp(amount > 0 ? amount : -amount, 0.0f, 1.0f);
    return {c.r + (target - c.r) * t, c.g + (target - c.g) * t, c.b + (target - c.b) * t, c.a};
}

Rgba Desaturate(Rgba c, float amount) {
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float t = std::clamp(amount, 0.0f, 1.0f);
    return {c.r + (grey - c.r) * t, c.g + (grey - c.g) * t, c.b + (grey - c.b) * t, c.a};
}

ImU32 ToU32(Rgba c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

void ShadedBox(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, Rgba top, Rgba bottom,
               ImDrawFlags corners) {
    if (max.x <= min.x || max.y <= min.y) return;
    const int first = list.VtxBuffer.Size;
    // The vertices keep the alpha of the fill; the gradient only recolours them.
    Rgba fill = top;
    // One alpha serves the whole box, the larger of the two: 0.4 over 0.9 draws at 0.9 throughout.
    fill.a = std::max(top.a, bottom.a);
    list.AddRectFilled(min, max, ToU32(fill), rounding, corners);
    top.a = bottom.a = 1;
    ImGui::ShadeVertsLinearColorGradientKeepAlpha(&list, first, list.VtxBuffer.Size, ImVec2(min.x, min.y),
                                                  ImVec2(min.x, max.y), ToU32(top), ToU32(bottom));
}

void FilledEllipse(ImDrawList& list, ImVec2 centre, float radiusX, float radiusY, ImU32 colour) {
    constexpr int SEGMENTS = 32;
    ImVec2 points[SEGMENTS];
    for (int i = 0; i < SEGMENTS; ++i) {
        // With y pointing down, growing angles run clockwise on screen, the order ImGui's
        // anti-aliased convex fill expects.
        const float a = 6.2831853f * float(i) / SEGMENTS;
        points[i] = ImVec2(centre.x + std::cos(a) * radiusX, centre.y + std::sin(a) * radiusY);
    }
    list.AddConvexPolyFilled(points, SEGMENTS, colour);
}

void SoftShadow(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, float spread, float alpha) {
    // Few layers: each is a full blend of the box's area, which software GL pays for.
    constexpr int LAYERS = 2;
    for (int i = LAYERS; i >= 1; --i) {
        // Widest layer first. With alpha 0.4 each gets 0.2, so the outer band shows 0.2 and the
        // overlap 1 - 0.8 * 0.8 = 0.36.
        const float grow = spread * float(i) / LAYERS;
        list.AddRectFilled(ImVec2(min.x - grow, min.y - grow), ImVec2(max.x + grow, max.y + grow),
                           ToU32({0, 0, 0, alpha / LAYERS}), rounding + grow);
    }
}

} // namespace dribbix::play
