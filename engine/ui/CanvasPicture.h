#pragma once
// The phone's interface drawn in software into a picture, headless: what another phone's camera sees
// of this phone's screen. Every shown widget of every canvas, in the order the front end draws them:
// images as boxes of their colour or their texture (nearest pixel, tinted by the image's colour),
// texts as one block per character. Far plainer than the window's drawing, but the same boxes,
// colours and pictures in the same places, which is what a camera reading a code needs.
#include "engine/core/Color.h"
#include "engine/render/FrameCapture.h"

namespace engine {

class Engine;

/// What lies behind the widgets (the lobby has no camera picture of its own behind it).
inline constexpr Color CANVAS_PICTURE_BACKGROUND{0.08f, 0.09f, 0.14f, 1};

/// The engine's screen scaled into a width × height RGB picture (rows from the top). Empty when the
/// size or the engine's screen is not positive.
RgbImage DrawCanvasPicture(const Engine& engine, int width, int height,
                           Color background = CANVAS_PICTURE_BACKGROUND);

} // namespace engine
