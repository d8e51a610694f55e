#pragma once
// The optics of a simulated camera picture: where a flat screen lands in it (a homography) and how the
// lens softens it (a box blur). Shared by the joining phone's camera and the test pictures of the QR
// figures, so both warp the same way.
#include "engine/render/FrameCapture.h"

#include <array>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace platform {

/// The 3 × 3 homography taking the unit square's corners (0,0) (1,0) (1,1) (0,1) to the four points.
glm::dmat3 SquareToQuad(const std::array<glm::dvec2, 4>& corners);

/// Box blur of the given radius in pixels, rows then columns, edges repeated. Nothing for radius 0.
void BoxBlur(engine::RgbImage& image, int radius);

/// The image's colour at (x, y) in pixels from its top left (pixel centres at .5), bilinear, edges
/// repeated; three channels into rgb.
void SampleBilinear(const engine::RgbImage& image, double x, double y, float rgb[3]);

} // namespace platform
