/*
 * Copies vectors, rotations and poses component by component, with no change of axes or units. A
 * pose carries no scale; DescribeShape works that into the shape's dimensions instead.
 */
#pragma once
// Conversions between the engine's GLM types and Bullet's (private to engine/physics).
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// GLM's constructor takes w first, Bullet's takes it last.
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace engine::detail
