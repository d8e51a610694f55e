/*
 * Draws full-screen effects, messages and statistics with ImGui. The smoke, toast and video
 * functions append to a draw list passed in by the caller and size themselves from the screen's
 * pixels, while the statistics open an ImGui window of their own. Nothing is kept between calls:
 * movement is computed from the time passed in, so the same arguments give the same picture. Later
 * shapes cover earlier ones in a draw list, so the order of the calls matters.
 */
#include "apps/play/Overlays.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <imgui.h>

namespace dribbix::play {
namespace {

ImVec2 V(glm::vec2 v) {
    return {v.x, v.y};
}

// AddText places text by its top left corner, so the text is measured first and shifted back by
// half its extent. A wrap width of 0 means no wrapping.
void CentredText(ImDrawList& list, ImFont* font, float size, glm::vec2 centre, ImU32 colour,
                 const char* text) {
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text);
    list.AddText(font, size, ImVec2(centre.x - extent.x / 2, centre.y - extent.y / 2), colour, text);
}

} // namespace

void DrawSmoke(ImDrawList& list, glm::vec2 screen, float strength, double now) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    list.AddRectFilled(ImVec2(0, 0), V(screen),
                       ImGui::ColorConvertFloat4ToU32(ImVec4(0.55f, 0.55f, 0.57f, 0.75f * s)));
    // Big soft puffs wandering slowly, each a stack of fading discs.
    const float unit = std::max(screen.x, screen.y);
    for (int i = 0; i < 14; ++i) {
        // The index sets both the pace and the starting phase, so the puffs do not move in step.
        // Their centres stay between 5% and 95% of the screen on both axes.
        const float t = float(now) * (0.05f + 0.013f * float(i % 5)) + float(i) * 2.39996f;
        const glm::vec2 centre(screen.x * (0.5f + 0.45f * std::sin(t * 1.3f + float(i))),
                               screen.y * (0.5f + 0.45f * std::cos(t * 0.9f + float(i) * 0.7f)));
        const float radius = unit * (0.12f + 0.05f * float(i % 3));
        for (int ring = 0; ring < 4; ++ring) {
            // Discs of 1, 0.78, 0.56 and 0.34 of the radius share one centre and one opacity;
            // their overlap makes the puff denser in the middle.
            const float k = 1.0f - float(ring) * 0.22f;
            list.AddCircleFilled(V(centre), radius * k,
                                 ImGui::ColorConvertFloat4ToU32(ImVec4(0.7f, 0.7f, 0.72f, 0.12f * s)), 32);
        }
    }
}

void DrawToast(ImDrawList& list, ImFont* font, glm::vec2 screen, const std::string& text) {
    if (text.empty()) return;
    // The text takes 1.8% of the screen's height, about 42 pixels on a height of 2340, and does
    // not go below 14.
    const float size = std::max(14.0f, screen.y * 0.018f);
    const float wrap = screen.x * 0.8f;
    // Measured with the same font size and wrap width as AddText gets below; if the two differed,
    // the box would no longer fit the text.
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    const glm::vec2 pad(size * 0.9f, size * 0.6f);
    const glm::vec2 centre(screen.x / 2, screen.y * 0.85f);
    const glm::vec2 min = centre - glm::vec2(extent.x, extent.y) / 2.0f - pad;
    const glm::vec2 max = centre + glm::vec2(extent.x, extent.y) / 2.0f + pad;
    list.AddRectFilled(V(min), V(max), IM_COL32(40, 40, 40, 225), size);
    list.AddText(font, size, ImVec2(min.x + pad.x, min.y + pad.y), IM_COL32(255, 255, 255, 255), text.c_str(),
                 nullptr, wrap);
}

OverlayBox DrawAdVideo(ImDrawList& list, ImFont* font, glm::vec2 screen, double remaining, bool canClose,
                       double now) {
    list.AddRectFilled(ImVec2(0, 0), V(screen), IM_COL32(8, 8, 12, 255));
    // A slowly turning backdrop so it reads as a playing video rather than a frozen screen.
    const glm::vec2 centre = screen / 2.0f;
    const float radius = std::min(screen.x, screen.y) * 0.3f;
    for (int i = 0; i < 6; ++i) {
        // Six discs stand 60 degrees apart and go round once in about 7.9 seconds.
        const float a = float(now) * 0.8f + float(i) * 1.0472f;
        list.AddCircleFilled(ImVec2(centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius),
                             radius * 0.25f, IM_COL32(255, 140 - i * 15, 30 + i * 30, 90));
    }
    const float big = screen.y * 0.12f;
    char seconds[16];
    // Rounding up keeps "1" showing until the time has run out: 4.2 shows 5 and 0.3 shows 1. A
    // negative remainder shows 0.
    std::snprintf(seconds, sizeof seconds, "%d", int(std::ceil(std::max(0.0, remaining))));
    CentredText(list, font, big, centre, IM_COL32(255, 255, 255, 255), seconds);
    CentredText(list, font, screen.y * 0.025f, {centre.x, screen.y * 0.2f}, IM_COL32(220, 220, 220, 255),
                "Rewarded video");

    // Stays at its zero corners when closing is not allowed, and no cross is drawn then.
    OverlayBox close;
    if (canClose) {
        // On a screen 1080 wide the side is about 119 pixels, with a gap of 0.3 of that to the
        // right and top edges. The returned box is the square around the disc, so it also covers
        // the corners outside the circle.
        const float side = std::max(32.0f, screen.x * 0.11f);
        close.min = {screen.x - side * 1.3f, side * 0.3f};
        close.max = close.min + glm::vec2(side);
        // A solid white disc with a dark cross: plain to see on any frame of the video.
        list.AddRectFilled(V(close.min), V(close.max), IM_COL32(255, 255, 255, 240), side * 0.5f);
        const float inset = side * 0.3f;
        const ImU32 dark = IM_COL32(20, 20, 28, 255);
        list.AddLine(ImVec2(close.min.x + inset, close.min.y + inset),
                     ImVec2(close.max.x - inset, close.max.y - inset), dark, side * 0.1f);
        list.AddLine(ImVec2(close.max.x - inset, close.min.y + inset),
                     ImVec2(close.min.x + inset, close.max.y - inset), dark, side * 0.1f);
    }
    return close;
}

void DrawFrameStats(const FrameStats& s) {
    // Position and background apply to the next window, so they are set before Begin, while the
    // font scale belongs to the current window and follows it. With NoInputs, clicks pass through
    // to what lies below.
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("frame", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::SetWindowFontScale(0.4f);
    ImGui::Text("%.0f fps  frame %.2f ms", double(s.fps), double(s.frameMs));
    ImGui::Text("logic %.2f ms  drawing %.2f ms", double(s.logicMs), double(s.drawMs));
    ImGui::Text("%d objects (%d drawn)  %d particles  %d voices%s", s.objects, s.shapes, s.particles,
                s.voices, s.sound ? "" : " (no sound)");
    ImGui::Text("scene %s", s.scene.c_str());
    ImGui::End();
}

} // namespace dribbix::play
