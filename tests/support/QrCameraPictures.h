#pragma once
// Camera pictures of a host phone's lobby screen, as a joining phone sees it: the screen at 25-90 %
// of the picture's width, turned up to ±30°, tilted up to 35° away from the camera, blurred up to
// 2 px, dim or bright, with sensor noise and a glare spot, over a cluttered room. The same seed gives
// the same picture, so decode figures and tests repeat.
#include "engine/render/FrameCapture.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace testsupport {

/// How the host's screen sits in the camera picture.
struct QrShot {
    float screenShare = 0.5f; ///< the host screen's width over the picture's width
    float rollDeg = 0;        ///< turned in the picture's plane
    float tiltDeg = 0;        ///< leaned away from the camera about tiltAxisDeg
    float tiltAxisDeg = 0;    ///< direction of the lean's axis in the screen's plane (0: horizontal)
    glm::vec2 centre{0.5f};   ///< the code's centre, as fractions of the picture
    float blurPx = 0;         ///< box blur radius in picture pixels
    float brightness = 1;     ///< multiplies every pixel
    float noise = 0;          ///< standard deviation of the sensor noise, in 0-255 steps
    float glare = 0;          ///< strength of a white glare spot (0: none, 1: saturating at its centre)
    glm::vec2 glareAt{0.5f};  ///< fractions of the picture
    float glareRadius = 0.1f; ///< fraction of the picture's width
    uint64_t seed = 1;        ///< for the room's clutter and the noise
};

/// The varied shots of the figures: every parameter drawn over its whole range from the seed.
QrShot RandomQrShot(uint64_t seed);

/// The host's screen (width × height RGB) showing a code image (RGBA, side × side) the way the lobby
/// does: a white card across most of the screen's width, on the lobby's dark background.
engine::RgbImage LobbyScreen(const std::vector<uint8_t>& codeRgba, int side, int width = 1080,
                             int height = 2340);

/// The camera picture (width × height) of the screen as the shot places it.
engine::RgbImage CameraPicture(const engine::RgbImage& screen, const QrShot& shot, int width = 1080,
                               int height = 2340);

/// Where LobbyScreen puts the code: its centre and its side as fractions of the screen's width.
inline constexpr float LOBBY_CODE_CENTRE_Y = 0.42f; ///< of the screen's height, from the top
inline constexpr float LOBBY_CODE_SHARE = 0.8f;

} // namespace testsupport
