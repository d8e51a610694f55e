#pragma once
// Poses for driving a simulated phone in tests: a camera at an eye point looking at a target.
#include "platform/ar/Pose.h"

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// A camera pose at eye whose forward (+z) points at target, up kept as near +y as the view allows.
inline platform::Pose LookingAt(const glm::vec3& eye, const glm::vec3& target) {
    const glm::vec3 forward = glm::normalize(target - eye);
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return {eye, glm::quatLookAtLH(forward, up)};
}

inline bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    return glm::length(a - b) <= tolerance;
}
