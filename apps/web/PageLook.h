#pragma once
// Looking around with the phone's orientation sensor: the page hands over deviceorientation's angles and
// the look turns by as much as the phone turned since the last reading, so the mouse and keys can still
// look too and the first reading does not jump the view.
#include <glm/glm.hpp>
#include <optional>

namespace dribbix {

class PageLook {
public:
    /// alpha: the compass heading, 0..360 (growing as the phone turns left); beta: the tilt forward,
    /// -180..180 (90 when upright); gamma: the roll, -90..90 (unused: the screen stays upright).
    /// The turn since the last reading as (yaw right, pitch up) in degrees; none for the first reading
    /// or one with an angle that is not a number.
    std::optional<glm::vec2> Turn(double alpha, double beta, double gamma);

private:
    std::optional<glm::dvec2> last_; // alpha, beta
};

} // namespace dribbix
