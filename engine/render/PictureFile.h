#pragma once
// Reading a picture file from outside the game (a camera stand-in): PNG, or binary PPM (P6) as image
// tools write it. Everything about the file is checked before a pixel is trusted.
#include "engine/render/FrameCapture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Longest side of a picture read, pixels; larger pictures are refused rather than allocated.
constexpr int MAX_PICTURE_SIDE = 4096;

/// The picture, top row first. Empty with a one-line reason in error for a missing or unreadable file,
/// a format other than PNG or P6 PPM, a broken or cut-off file, or a side over MAX_PICTURE_SIDE.
std::optional<RgbImage> ReadPictureFile(const std::string& path, std::string& error);

/// A picture with its transparency, top row first, 4 bytes a pixel (red, green, blue, alpha).
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

/// A PNG held in memory (a picture the program carries) with its transparency. Empty with a one-line
/// reason in error when it is no readable PNG or a side is over MAX_PICTURE_SIDE.
std::optional<RgbaImage> DecodePngRgba(std::string_view bytes, std::string& error);

} // namespace engine
