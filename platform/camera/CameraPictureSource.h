#pragma once
// The phone's camera as a source of pictures: what it sees at this moment, for the code scanner. On a
// phone that is the camera's finished frame; the desktop serves a capture of the display, a still
// picture from a file, or the simulated camera of a phone held up to another phone's screen. Game code
// reaches it as engine.Service<platform::CameraPictureSource>(); without one the scanner reads the
// engine's own frame. Called on the main thread only.
#include "engine/render/FrameCapture.h"

namespace platform {

class CameraPictureSource {
public:
    virtual ~CameraPictureSource() = default;
    /// The camera's newest picture, top row first; empty while it has none (it is then asked again on a
    /// later frame).
    virtual engine::RgbImage TakePicture() = 0;
};

} // namespace platform
