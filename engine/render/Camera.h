#pragma once
// A perspective camera on a scene object: it looks along the object's forward (+z) with up +y.
// Screen points are pixels with the origin at the bottom left; viewport points are 0..1.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1}; ///< unit
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f; ///< vertical, degrees
    float nearClip = 0.05f;
    float farClip = 100.0f;

    /// Width ÷ height of the engine's screen.
    float aspect() const;
    /// World -> clip space (left-handed view, OpenGL clip conventions).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    /// A viewport point (x, y in 0..1, z = depth in world units in front of the camera) to world space.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// World point to screen pixels; z = depth in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
};

} // namespace engine
