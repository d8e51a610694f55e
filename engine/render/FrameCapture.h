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
    std::vector<uint8_t> rgb; ///< row-major from the top row, 3 bytes a pixel
    bool empty() const { return width <= 0 || height <= 0; }
    /// Not empty, and rgb holds exactly width × height pixels.
    bool wellFormed() const;
};

/// Crops a rectangle (pixels, origin bottom left as the screen's) out of the image; clamped to it.
/// Empty when nothing of the rectangle lies inside or the image is not well formed.
RgbImage CropBottomLeft(const RgbImage& image, int x, int y, int width, int height);
/// Writes a PNG file, replacing the file only once the whole picture is written. False (logged) for
/// an empty or malformed image or when the file cannot be written.
bool WritePng(const RgbImage& image, const std::string& path);

class FrameCapture : public EngineSystem {
public:
    explicit FrameCapture(Engine&) {}
    /// The front end provides the current framebuffer.
    std::function<RgbImage()> source;
    /// The current frame; empty without a source or when the source gives a malformed image (logged).
    RgbImage ReadPixels() const;
};

} // namespace engine
