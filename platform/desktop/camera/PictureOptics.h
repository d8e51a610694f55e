#pragma once
// The optics of a simulated camera picture: where a flat screen lands in it (a homography) and how the
// lens softens it (a box blur). Shared by the joining phone's camera and the test pictures of the QR
// figures, so both warp the same way.
#include "engine/render/FrameCapture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace platform {

/// xorshift64*: small, fast and the same everywhere, so a seed gives the same pictures.
struct PictureRandom {
    uint64_t state;
    explicit PictureRandom(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (state == 0) state = 1;
    }
    uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    float Value() { return float(Next() >> 40) / float(1 << 24); }
    float Range(float a, float b) { return a + (b - a) * Value(); }
    /// Roughly normal, from the sum of four uniforms.
    float Gauss() { return (Value() + Value() + Value() + Value() - 2.0f) * 1.732f; }
};

/// The 3 × 3 homography taking the unit square's corners (0,0) (1,0) (1,1) (0,1) to the four points.
glm::dmat3 SquareToQuad(const std::array<glm::dvec2, 4>& corners);

/// The image made factor times smaller each way, every pixel the mean of the block it covers (a
/// partial block at the right or bottom edge is left out). The image itself for a factor below 2.
engine::RgbImage Shrink(const engine::RgbImage& image, int factor);

/// Box blur of the given radius in pixels, rows then columns, edges repeated. Nothing for radius 0.
void BoxBlur(engine::RgbImage& image, int radius);

/// The image's colour at (x, y) in pixels from its top left (pixel centres at .5), bilinear, edges
/// repeated; three channels into rgb. Inline: a camera picture calls it for every pixel of a screen.
inline void SampleBilinear(const engine::RgbImage& image, double x, double y, float rgb[3]) {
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
