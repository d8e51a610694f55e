/*
 * Converts points between the world, the viewport and the screen, and builds the matrices for
 * drawing. The point conversions work from the object's pose and field of view directly, not
 * through the matrices, and the screen versions only scale by the screen size and pass on to the
 * viewport ones. Pose, fields and screen size are read afresh on each call, so nothing has to be
 * updated after a change.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// Keeps a point on the camera plane from dividing by zero; it lands far off screen instead.
constexpr float MIN_DEPTH = 1e-6f;

} // namespace

bool Camera::Draws(int layer) const {
    // Shifting a 32-bit value by 32 or more is undefined, so the range is checked first.
    if (layer < 0 || layer > 31) return false;
    return (cullingMask >> uint32_t(layer)) & 1u;
}

// Each side is at least 1 because callers divide by it.
glm::vec2 Camera::ScreenSize() const {
    const Screen& s = engine().screen();
    return {float(std::max(s.width, 1)), float(std::max(s.height, 1))};
}

float Camera::aspect() const {
    const Screen& s = engine().screen();
    if (s.height <= 0 || s.width <= 0) return 1.0f;
    return float(s.width) / float(s.height);
}

glm::mat4 Camera::ViewMatrix() const {
    // Rotation is applied first, then translation; the inverse of that pose takes world points
    // into the camera's frame.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float depth = viewport.z;
    // The half extents of the view grow with depth. With a 90 degree field, aspect 1 and viewport
    // (1, 0.5, 2), local is (2, 0, 2).
    const glm::vec3 local{(viewport.x * 2.0f - 1.0f) * halfHeight * aspect() * depth,
                          (viewport.y * 2.0f - 1.0f) * halfHeight * depth, depth};
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 size = ScreenSize();
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    float depth = local.z;
    // The sign is kept so that a point just behind the plane still counts as behind.
    if (std::abs(depth) < MIN_DEPTH) depth = std::copysign(MIN_DEPTH, depth);
    // The depth returned is the unadjusted local.z; only the divisions use the adjusted one.
    return {(local.x / (depth * halfHeight * aspect()) + 1.0f) * 0.5f,
            (local.y / (depth * halfHeight) + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    const glm::vec2 size = ScreenSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    // The direction comes from a point one metre out, so a near plane at 0 still gives a direction.
    const glm::vec3 oneMetreOut = ViewportToWorldPoint({viewport, 1.0f});
    return {ViewportToWorldPoint({viewport, nearClip}), glm::normalize(oneMetreOut - transform().position())};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec2 size = ScreenSize();
    return ViewportPointToRay(screen / size);
}

} // namespace engine
