#pragma once
// A position and a rotation in one frame of reference (metres; the rotation's local y is up and local z
// forward, like a scene object's).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The pose local, given in the frame that parent places, expressed in parent's own frame.
inline Pose Compose(const Pose& parent, const Pose& local) {
    return {parent.position + parent.rotation * local.position, parent.rotation * local.rotation};
}

/// A point given in the pose's frame, expressed in the frame the pose is given in.
inline glm::vec3 TransformPoint(const Pose& pose, const glm::vec3& point) {
    return pose.position + pose.rotation * point;
}

/// The pose that undoes pose: Compose(Inverse(p), p) is the identity.
inline Pose Inverse(const Pose& pose) {
    const glm::quat inverse = glm::inverse(pose.rotation);
    return {inverse * -pose.position, inverse};
}

} // namespace platform
