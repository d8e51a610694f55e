#pragma once
// What the desktop draws over the game: the device's toast, the full-screen rewarded video of the ad
// stand-in with its countdown and close control, and the frame-time overlay (F3).
#include <glm/glm.hpp>
#include <string>

struct ImDrawList;
struct ImFont;

namespace dribbix::play {

/// A screen box in draw-list pixels (origin top left).
struct OverlayBox {
    glm::vec2 min{0.0f}, max{0.0f};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// Smoke over the whole view, thicker with strength (0..1), its puffs drifting with time (seconds).
void DrawSmoke(ImDrawList& list, glm::vec2 screen, float strength, double now);

/// A short message near the bottom of the screen, as an Android toast.
void DrawToast(ImDrawList& list, ImFont* font, glm::vec2 screen, const std::string& text);

/// The video of the ad stand-in over the whole screen; returns the close control's box (empty when
/// it is not offered yet).
OverlayBox DrawAdVideo(ImDrawList& list, ImFont* font, glm::vec2 screen, double remainingSeconds,
                       bool canClose, double now);

struct FrameStats {
    float frameMs = 0, logicMs = 0, drawMs = 0; ///< last frame
    float fps = 0;                              ///< over the last second
    /// objects: the scene objects alive and active; shapes: the solids the last frame drew.
    int objects = 0, shapes = 0, particles = 0, voices = 0;
    std::string scene;
    bool sound = false;
};

/// The frame-time overlay, in an ImGui window at the top left.
void DrawFrameStats(const FrameStats& stats);

} // namespace dribbix::play
