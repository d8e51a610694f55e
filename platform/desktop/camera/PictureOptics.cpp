/*
 * Geometry and pixel averaging for camera pictures. The corner mapping is solved in closed form,
 * while shrinking and blurring both work on integer sums per channel. The blur slides its sums
 * along instead of adding up each window again, so its cost per pixel hardly depends on the
 * radius.
 */
#include "platform/desktop/camera/PictureOptics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

glm::dmat3 SquareToQuad(const std::array<glm::dvec2, 4>& p) {
    // s is zero when the four points form a parallelogram; g and h are then zero too and the
    // mapping has no perspective. Points 1, 2 and 3 must not lie on one line, since den would be
    // zero.
    const glm::dvec2 d1 = p[1] - p[2], d2 = p[3] - p[2], s = p[0] - p[1] + p[2] - p[3];
    const double den = d1.x * d2.y - d2.x * d1.y;
    const double g = (s.x * d2.y - d2.x * s.y) / den, h = (d1.x * s.y - s.x * d1.y) / den;
    // Column-major: columns are the images of x, y and 1 before the divide.
    return glm::dmat3(glm::dvec3(p[1].x - p[0].x + g * p[1].x, p[1].y - p[0].y + g * p[1].y, g),
                      glm::dvec3(p[3].x - p[0].x + h * p[3].x, p[3].y - p[0].y + h * p[3].y, h),
                      glm::dvec3(p[0].x, p[0].y, 1.0));
}

engine::RgbImage Shrink(const engine::RgbImage& image, int factor) {
    if (factor < 2 || !image.wellFormed()) return image;
    // Whole blocks only: a width of 10 with factor 3 gives 3 pixels, and the tenth column is not
    // read. A factor larger than either side would leave no pixels, so the image is returned as it
    // was.
    const int w = image.width / factor, h = image.height / factor;
    if (w <= 0 || h <= 0) return image;
    engine::RgbImage out{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 3)};
    std::vector<int> sums(size_t(w) * 3);
    const int area = factor * factor;
    for (int y = 0; y < h; ++y) {
        // One row of sums serves every output row, so it has to be cleared before each block of
        // input rows.
        std::fill(sums.begin(), sums.end(), 0);
        for (int row = y * factor; row < (y + 1) * factor; ++row) {
            const uint8_t* in = &image.rgb[size_t(row) * size_t(image.width) * 3];
            for (int x = 0; x < w * factor; ++x)
                for (int k = 0; k < 3; ++k)
                    sums[size_t(x / factor) * 3 + size_t(k)] += in[size_t(x) * 3 + size_t(k)];
        }
        for (size_t i = 0; i < sums.size(); ++i)
            out.rgb[size_t(y) * size_t(w) * 3 + i] = uint8_t(sums[i] / area);
    }
    return out;
}

void BoxBlur(engine::RgbImage& image, int radius) {
    if (radius <= 0 || !image.wellFormed()) return;
    const int w = image.width, h = image.height;
    const int span = 2 * radius + 1;
    auto pixel = [&](int x, int y) { return &image.rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; };
    // Rows: a running sum along each row, the pixels entering and leaving it worked out once.
    std::vector<size_t> enter(static_cast<size_t>(w)), leave(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        // Byte offsets for the step from x to x + 1: the pixel at x + radius + 1 joins the window
        // and the one at x - radius drops out, both held at the edges.
        enter[size_t(x)] = size_t(std::min(x + radius + 1, w - 1)) * 3;
        leave[size_t(x)] = size_t(std::max(x - radius, 0)) * 3;
    }
    // The blurred row is collected here because the running sum still has to subtract original
    // values from pixels already passed.
    std::vector<uint8_t> line(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        uint8_t* in = pixel(0, y);
        int sum[3] = {0, 0, 0};
        for (int k = -radius; k <= radius; ++k)
            for (int c = 0; c < 3; ++c)
                sum[c] += in[size_t(std::clamp(k, 0, w - 1)) * 3 + size_t(c)];
        for (size_t x = 0; x < size_t(w); ++x)
            for (size_t c = 0; c < 3; ++c) {
                line[x * 3 + c] = uint8_t(sum[c] / span);
                // With radius 1 and values 0, 30, 60 the window starts as 0 + 0 + 30, giving 10;
                // adding 60 and dropping 0 makes 90, giving 30.
                sum[c] += in[enter[x] + c] - in[leave[x] + c];
            }
        std::copy(line.begin(), line.end(), in);
    }
    // Columns: running sums of whole rows, so the picture is read row by row.
    const size_t rowBytes = size_t(w) * 3;
    // A copy of the row-blurred picture: the loop below overwrites rows that must later be
    // subtracted with their old values.
    const std::vector<uint8_t> rows = image.rgb;
    auto row = [&](int y) { return &rows[size_t(std::clamp(y, 0, h - 1)) * rowBytes]; };
    std::vector<int> sums(rowBytes, 0);
    for (int k = -radius; k <= radius; ++k)
        for (size_t i = 0; i < rowBytes; ++i)
            sums[i] += row(k)[i];
    for (int y = 0; y < h; ++y) {
        uint8_t* out = pixel(0, y);
        const uint8_t* enter = row(y + radius + 1);
        const uint8_t* leave = row(y - radius);
        for (size_t i = 0; i < rowBytes; ++i) {
            out[i] = uint8_t(sums[i] / span);
            sums[i] += enter[i] - leave[i];
        }
    }
}

} // namespace platform
