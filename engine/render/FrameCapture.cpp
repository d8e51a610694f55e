/*
 * Takes a frame from the front end's source, cuts rectangles out of it and writes it as PNG. The
 * three steps hand on an RgbImage, and each checks that its byte count matches its size before
 * using the pixels, since the copy and the PNG writer both compute offsets from width and height
 * alone.
 */
#include "engine/render/FrameCapture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace engine {

bool RgbImage::wellFormed() const {
    // The sides are widened to size_t before multiplying, so the product is not formed in int.
    return !empty() && rgb.size() == size_t(width) * size_t(height) * 3;
}

RgbImage CropBottomLeft(const RgbImage& image, int x, int y, int width, int height) {
    if (!image.wellFormed() || width <= 0 || height <= 0) return {};
    // Work in 64 bits so that a huge rectangle cannot overflow before it is clamped.
    const int64_t x0 = std::clamp<int64_t>(x, 0, image.width);
    const int64_t x1 = std::clamp<int64_t>(int64_t(x) + width, 0, image.width);
    const int64_t y0 = std::clamp<int64_t>(y, 0, image.height);
    const int64_t y1 = std::clamp<int64_t>(int64_t(y) + height, 0, image.height);
    // A rectangle wholly outside clamps to equal ends and is caught here.
    if (x1 <= x0 || y1 <= y0) return {};
    RgbImage out;
    out.width = int(x1 - x0);
    out.height = int(y1 - y0);
    out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
    // The image's rows run from the top; the rectangle's top edge is y1 counted from the bottom.
    const size_t rowBytes = size_t(out.width) * 3;
    for (int row = 0; row < out.height; ++row) {
        // In an image 100 high, a rectangle at y 10 with height 20 has y1 = 30, so its first row
        // is source row 70.
        const size_t sourceRow = size_t(image.height - y1 + row);
        const uint8_t* from = image.rgb.data() + (sourceRow * size_t(image.width) + size_t(x0)) * 3;
        std::memcpy(out.rgb.data() + size_t(row) * rowBytes, from, rowBytes);
    }
    return out;
}

bool WritePng(const RgbImage& image, const std::string& path) {
    if (!image.wellFormed()) {
        Log::Error("PNG '" + path + "' not written: the image is empty or malformed");
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    // The simplified libpng API wants the structure zeroed and the version set before any call.
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    // Written beside the target first, so a failed write never leaves a broken picture in its place.
    const std::string partial = path + ".partial";
    // The stride is given in bytes, three a pixel, as the rows are packed without padding.
    const bool written = png_image_write_to_file(&png, partial.c_str(), 0, image.rgb.data(),
                                                 png_int_32(image.width * 3), nullptr);
    if (!written) {
        Log::Error("PNG '" + path + "' not written: " + png.message);
        png_image_free(&png);
        std::remove(partial.c_str());
        return false;
    }
    // The finished file takes the target's name in one step; if that fails, the partial file is
    // removed and the old target is left alone.
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        Log::Error("PNG '" + path + "' not written: " + std::strerror(errno));
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

RgbImage FrameCapture::ReadPixels() const {
    if (!source) return {};
    RgbImage image = source();
    // A source with no frame to give may return a default image; that is passed on without logging
    // an error.
    if (image.width == 0 && image.height == 0 && image.rgb.empty()) return image;
    if (!image.wellFormed()) {
        Log::Error("Frame capture gave a malformed image of " + std::to_string(image.width) + "x" +
                   std::to_string(image.height) + " with " + std::to_string(image.rgb.size()) + " bytes");
        return {};
    }
    return image;
}

} // namespace engine
