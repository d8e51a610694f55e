#pragma once
// A camera picture of the phone screen's size from a picture of any size: the whole picture scaled, keeping
// its shape, centred, with grey where it does not reach. A camera's view is never cut off, so a code anywhere
// in it stays in the picture.
#include "engine/render/FrameCapture.h"

#include <cstddef>
#include <cstdint>

namespace platform {

/// Pixels as they lie in memory: rows `stride` bytes apart from the top, `pixelBytes` bytes a pixel, with its
/// red, green and blue bytes at those offsets (a screen grab's BGRX is 4 bytes, at 2, 1, 0).
struct PixelRows {
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0;
    std::size_t stride = 0;
    int pixelBytes = 3;
    int red = 0, green = 1, blue = 2;
};

/// The picture fitted into width × height pixels (each output pixel the average of the input pixels it
/// covers); the picture itself when it has that size. Empty for a malformed picture or a size that is not
/// positive.
engine::RgbImage FitPicture(const engine::RgbImage& picture, int width, int height);
/// The same from pixels in any byte order, read once: no converted copy of the whole picture is made.
engine::RgbImage FitPixels(const PixelRows& pixels, int width, int height);

} // namespace platform
