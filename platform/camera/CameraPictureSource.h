#pragma once
// The phone's camera as the QR scanner reads it: the latest finished picture of whatever the camera
// looks at. Game code reaches it as engine.Service<platform::CameraPictureSource>(); without one the
// scanner reads the screen's own frame. Called on the main loop only.
#include "engine/render/FrameCapture.h"

namespace platform {

class CameraPictureSource {
public:
    virtual ~CameraPictureSource() = default;
    /// The camera's latest picture for a screen of width × height pixels (RGB, rows from the top).
    /// A source that cannot scale gives its own size; empty while it has no picture yet.
    virtual engine::RgbImage Capture(int width, int height) = 0;
};

} // namespace platform
