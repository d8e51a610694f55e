#pragma once
// Reading the current frame's pixels. The front end (or a test) supplies the source; headless
// with no source, a capture is an empty image.
#include "engine/core/EngineSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; ///< row-major from the top row
    bool empty() const { return width == 0 || height == 0; }
};

/// Crops a rectangle (pixels, origin bottom left as the screen's) out of the image; clamped to it.
RgbImage CropBottomLeft(const RgbImage& image, int x, int y, int width, int height);
/// Writes a PNG file. False (logged) when it cannot be written.
bool WritePng(const RgbImage& image, const std::string& path);

class FrameCapture : public EngineSystem {
public:
    explicit FrameCapture(Engine&) {}
    /// The front end provides the current framebuffer.
    std::function<RgbImage()> source;
    RgbImage ReadPixels() const { return source ? source() : RgbImage{}; }
};

} // namespace engine
