#include "apps/web/PageLook.h"

#include <cmath>

namespace dribbix {
namespace {

// The difference of two angles in degrees, the short way round: -180..180.
double AngleStep(double from, double to) {
    return std::remainder(to - from, 360.0);
}

} // namespace

std::optional<glm::vec2> PageLook::Turn(double alpha, double beta, double gamma) {
    if (!std::isfinite(alpha) || !std::isfinite(beta) || !std::isfinite(gamma)) return std::nullopt;
    const glm::dvec2 now(alpha, beta);
    const std::optional<glm::dvec2> last = last_;
    last_ = now;
    if (!last) return std::nullopt;
    // A heading that grows is a turn to the left; tilting the top back (beta growing past upright)
    // looks up.
    return glm::vec2(float(-AngleStep(last->x, now.x)), float(AngleStep(last->y, now.y)));
}

} // namespace dribbix
