#include "platform/desktop/camera/PictureOptics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

glm::dmat3 SquareToQuad(const std::array<glm::dvec2, 4>& p) {
    const glm::dvec2 d1 = p[1] - p[2], d2 = p[3] - p[2], s = p[0] - p[1] + p[2] - p[3];
    const double den = d1.x * d2.y - d2.x * d1.y;
    const double g = (s.x * d2.y - d2.x * s.y) / den, h = (d1.x * s.y - s.x * d1.y) / den;
    // Column-major: columns are the images of x, y and 1 before the divide.
    return glm::dmat3(glm::dvec3(p[1].x - p[0].x + g * p[1].x, p[1].y - p[0].y + g * p[1].y, g),
                      glm::dvec3(p[3].x - p[0].x + h * p[3].x, p[3].y - p[0].y + h * p[3].y, h),
                      glm::dvec3(p[0].x, p[0].y, 1.0));
}

void BoxBlur(engine::RgbImage& image, int radius) {
    if (radius <= 0 || !image.wellFormed()) return;
    const int w = image.width, h = image.height;
    std::vector<uint8_t> line(size_t(std::max(w, h)) * 3);
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += at(i, std::clamp(k, 0, length - 1))[c];
                for (int j = 0; j < length; ++j) {
                    line[size_t(j) * 3 + size_t(c)] = uint8_t(sum / (2 * radius + 1));
                    sum += at(i, std::min(j + radius + 1, length - 1))[c] - at(i, std::max(j - radius, 0))[c];
                }
            }
            for (int j = 0; j < length; ++j)
                std::copy_n(&line[size_t(j) * 3], 3, at(i, j));
        }
    };
    pass(h, w, [&](int y, int x) { return &image.rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; });
    pass(w, h, [&](int x, int y) { return &image.rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; });
}

void SampleBilinear(const engine::RgbImage& image, double x, double y, float rgb[3]) {
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = std::clamp(int(std::floor(fx)), 0, image.width - 1);
    const int y0 = std::clamp(int(std::floor(fy)), 0, image.height - 1);
    const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
    const float ax = float(std::clamp(fx - x0, 0.0, 1.0)), ay = float(std::clamp(fy - y0, 0.0, 1.0));
    const uint8_t* a = &image.rgb[(size_t(y0) * size_t(image.width) + size_t(x0)) * 3];
    const uint8_t* b = &image.rgb[(size_t(y0) * size_t(image.width) + size_t(x1)) * 3];
    const uint8_t* c = &image.rgb[(size_t(y1) * size_t(image.width) + size_t(x0)) * 3];
    const uint8_t* d = &image.rgb[(size_t(y1) * size_t(image.width) + size_t(x1)) * 3];
    for (int k = 0; k < 3; ++k)
        rgb[k] = (float(a[k]) * (1 - ax) + float(b[k]) * ax) * (1 - ay) +
                 (float(c[k]) * (1 - ax) + float(d[k]) * ax) * ay;
}

} // namespace platform
