#include "apps/play/UiPictures.h"

#include "apps/play/WidgetShapes.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <imgui_internal.h>
#include <vector>

namespace dribbix::play {
namespace {

constexpr float PI = 3.14159265f;
// The ball leans towards the viewer, so its upper seams show.
constexpr float TILT = 0.35f;
constexpr int SEAM_STEPS = 48;

Rgba RgbaOf(glm::vec3 c, float a) {
    return {c.r, c.g, c.b, a};
}

// The seams of a basketball on the unit sphere: two great circles crossing at the poles and two
// curved ones, each a circle around the x axis, bowed towards the poles.
std::array<std::vector<glm::vec3>, 4> Seams() {
    std::array<std::vector<glm::vec3>, 4> seams;
    for (int i = 0; i <= SEAM_STEPS; ++i) {
        const float a = 2 * PI * float(i) / SEAM_STEPS;
        seams[0].push_back({std::cos(a), std::sin(a), 0});
        seams[1].push_back({0, std::sin(a), std::cos(a)});
        // Circles of 0.75 radius at x = ±0.66 of the sphere.
        seams[2].push_back({0.66f, 0.75f * std::sin(a), 0.75f * std::cos(a)});
        seams[3].push_back({-0.66f, 0.75f * std::sin(a), 0.75f * std::cos(a)});
    }
    return seams;
}

} // namespace

void DrawBallPicture(ImDrawList& list, ImVec2 centre, float radius, const BallLook& look, float yaw,
                     float alpha) {
    if (radius <= 1) return;
    if (look.glow.a > 0)
        for (int i = 3; i >= 1; --i)
            list.AddCircleFilled(
                centre, radius * (1 + 0.12f * float(i)),
                ToU32({look.glow.r, look.glow.g, look.glow.b, look.glow.a * alpha / float(i + 1)}), 40);
    // Contact shadow under the ball.
    FilledEllipse(list, ImVec2(centre.x, centre.y + radius * 1.05f), radius * 0.8f, radius * 0.14f,
                  ToU32({0, 0, 0, 0.35f * alpha}));
    // Lit from the upper left: rings shrinking towards the light, each lighter.
    constexpr int RINGS = 6;
    for (int i = 0; i < RINGS; ++i) {
        const float t = float(i) / RINGS;
        const float r = radius * (1 - 0.8f * t);
        const ImVec2 c(centre.x - radius * 0.35f * t, centre.y - radius * 0.35f * t);
        const float light = -0.35f + 0.55f * t;
        list.AddCircleFilled(c, r, ToU32(Lighten(RgbaOf(look.leather, alpha), light)), 40);
    }
    // Seams in front of the sphere's middle, turned and tilted.
    const glm::mat4 turn = glm::rotate(glm::rotate(glm::mat4(1.0f), TILT, {1, 0, 0}), yaw, {0, 1, 0});
    static const auto seams = Seams();
    const float thickness = std::max(1.0f, radius * 0.045f);
    const ImU32 seamColour = ToU32(RgbaOf(look.seam, 0.9f * alpha));
    for (const auto& seam : seams) {
        for (size_t i = 1; i < seam.size(); ++i) {
            const glm::vec3 a = glm::vec3(turn * glm::vec4(seam[i - 1], 0));
            const glm::vec3 b = glm::vec3(turn * glm::vec4(seam[i], 0));
            if (a.z < 0 || b.z < 0) continue; // behind the ball
            list.AddLine(ImVec2(centre.x + a.x * radius, centre.y - a.y * radius),
                         ImVec2(centre.x + b.x * radius, centre.y - b.y * radius), seamColour, thickness);
        }
    }
    // Sheen: a soft highlight, bigger and brighter on the glossier kinds.
    const ImVec2 spot(centre.x - radius * 0.38f, centre.y - radius * 0.42f);
    list.AddCircleFilled(spot, radius * (0.18f + 0.12f * look.sheen),
                         ToU32({1, 1, 1, (0.12f + 0.4f * look.sheen) * alpha}), 24);
    list.AddCircle(centre, radius, ToU32({0, 0, 0, 0.35f * alpha}), 40, std::max(1.0f, radius * 0.03f));
}

void DrawLogo(ImDrawList& list, ImFont* display, ImVec2 min, ImVec2 max, const char* name, float yaw,
              float alpha) {
    const float h = max.y - min.y, w = max.x - min.x;
    if (h <= 0 || w <= 0) return;
    // The name fills the box's height unless that would make it too wide beside the ball.
    float size = h * 0.95f;
    ImVec2 extent = display->CalcTextSizeA(size, FLT_MAX, 0, name);
    const float ballSpace = size * 0.75f;
    if (extent.x + ballSpace > w) {
        size *= w / (extent.x + ballSpace);
        extent = display->CalcTextSizeA(size, FLT_MAX, 0, name);
    }
    const float left = (min.x + max.x) / 2 - (extent.x + ballSpace) / 2;
    const ImVec2 at(left + ballSpace, (min.y + max.y) / 2 - extent.y / 2);
    const float outline = std::max(1.5f, size * 0.035f);
    const ImU32 dark = ToU32({0.12f, 0.05f, 0.02f, alpha});
    for (const ImVec2 d : {ImVec2(-1, -1), ImVec2(1, -1), ImVec2(-1, 1), ImVec2(1, 1), ImVec2(0, 1.6f)})
        list.AddText(display, size, ImVec2(at.x + d.x * outline, at.y + d.y * outline), dark, name);
    const int first = list.VtxBuffer.Size;
    list.AddText(display, size, at, ToU32({1, 1, 1, alpha}), name);
    ImGui::ShadeVertsLinearColorGradientKeepAlpha(
        &list, first, list.VtxBuffer.Size, ImVec2(at.x, at.y), ImVec2(at.x, at.y + extent.y),
        ToU32({1.0f, 0.82f, 0.25f, 1}), ToU32({1.0f, 0.42f, 0.08f, 1}));
    DrawBallPicture(list, ImVec2(left + ballSpace * 0.45f, (min.y + max.y) / 2), size * 0.32f,
                    BallLookOf("Classic"), yaw, alpha);
}

} // namespace dribbix::play
