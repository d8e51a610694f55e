#pragma once
// A perspective camera on a scene object: it looks along the object's forward (+z) with up +y and
// right +x, the engine's left-handed axes. Screen points are pixels of the engine's screen with the
// origin at the bottom left; viewport points are 0..1 of it. The object's scale is ignored.
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1}; ///< unit
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f; ///< vertical, degrees
    float nearClip = 0.05f;    ///< metres
    float farClip = 100.0f;    ///< metres
    /// Layers drawn, one bit per GameObject::layer (0..31); 0 draws no scene object.
    uint32_t cullingMask = ALL_LAYERS;
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    /// True when objects of the layer are drawn; false for a layer outside 0..31.
    bool Draws(int layer) const;

    /// Width ÷ height of the engine's screen; 1 when the screen has no height.
    float aspect() const;
    /// World -> camera space (left-handed: +z in front of the camera).
    glm::mat4 ViewMatrix() const;
    /// Camera -> clip space (left-handed, OpenGL depth range -1..1).
    glm::mat4 ProjectionMatrix() const;
    /// A viewport point (x, y in 0..1, z = depth in metres in front of the camera) to world space.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// A screen point (pixels, z = depth in metres) to world space.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// World point to screen pixels; z = depth in metres in front of the camera (negative behind it,
    /// where x and y come out mirrored).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// The ray from the near plane through the screen point (pixels), world space.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

private:
    glm::vec2 ScreenSize() const;
};

} // namespace engine
