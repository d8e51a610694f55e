/*
 * Scales a picture by averaging blocks of input pixels onto a grey canvas of the requested size.
 * FitPicture handles the trivial cases and describes its image as tightly packed RGB rows;
 * FitPixels does the scaling for any byte layout. Neither keeps state between calls.
 */
#include "platform/desktop/camera/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// What lies around the fitted picture.
constexpr uint8_t BORDER = 128;

} // namespace

engine::RgbImage FitPicture(const engine::RgbImage& picture, int width, int height) {
    if (!picture.wellFormed() || width <= 0 || height <= 0) return {};
    if (picture.width == width && picture.height == height) return picture;
    return FitPixels({picture.rgb.data(), picture.width, picture.height, size_t(picture.width) * 3}, width,
                     height);
}

engine::RgbImage FitPixels(const PixelRows& pixels, int width, int height) {
    if (!pixels.data || pixels.width <= 0 || pixels.height <= 0 || width <= 0 || height <= 0) return {};
    // The smaller ratio makes both sides fit: 1920 × 1080 into 400 × 800 gives min(0.208, 0.741),
    // so 400 × 225 with left 0 and top 287.
    const double scale = std::min(double(width) / pixels.width, double(height) / pixels.height);
    // At least 1, since a very thin picture can round to 0.
    const int fittedW = std::max(1, int(std::lround(pixels.width * scale)));
    const int fittedH = std::max(1, int(std::lround(pixels.height * scale)));
    const int left = (width - fittedW) / 2, top = (height - fittedH) / 2;
    const size_t step = size_t(pixels.pixelBytes);
    const size_t channel[3] = {size_t(pixels.red), size_t(pixels.green), size_t(pixels.blue)};
    engine::RgbImage out{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3, BORDER)};
    for (int y = 0; y < fittedH; ++y) {
        // The input rows this output row covers; at least one when the picture is enlarged.
        const int y0 = std::min(pixels.height - 1, int(double(y) / scale));
        // One row's end is the next row's start, so shrinking counts no input row twice: at scale
        // 0.4, output row 0 takes rows 0 and 1, row 1 takes 2 to 4.
        const int y1 = std::max(y0 + 1, std::min(pixels.height, int(double(y + 1) / scale)));
        uint8_t* row = out.rgb.data() + (size_t(top + y) * size_t(width) + size_t(left)) * 3;
        for (int x = 0; x < fittedW; ++x) {
            const int x0 = std::min(pixels.width - 1, int(double(x) / scale));
            const int x1 = std::max(x0 + 1, std::min(pixels.width, int(double(x + 1) / scale)));
            unsigned sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = pixels.data + size_t(sy) * pixels.stride + size_t(x0) * step;
                for (int sx = x0; sx < x1; ++sx, p += step)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += p[channel[k]];
            }
            // Never zero, as both spans hold at least one pixel.
            const unsigned count = unsigned((y1 - y0) * (x1 - x0));
            for (int k = 0; k < 3; ++k)
                row[size_t(x) * 3 + size_t(k)] = uint8_t(sum[k] / count);
        }
    }
    return out;
}

} // namespace platform
