#pragma once
// What the ARKit placer asks of ARKit: a hit test on the planes found at a screen point, and user
// anchors as scene objects. On Android the raycast never hits.
#include "platform/ar/Pose.h"

#include <utility>

namespace engine {
class Camera;
class Engine;
} // namespace engine

namespace game {

class ARAnchor;

class MyARKitHelper {
public:
    explicit MyARKitHelper(engine::Engine& engine) : engine_(&engine) {}

    /// Hits the planes found so far, inside their extent, at the screen point (pixels, origin bottom
    /// left) of the camera's picture; the pose is in world space. (false, empty pose) on Android, without
    /// an ARKit session, and when nothing is hit.
    std::pair<bool, platform::Pose> RaycastPlane(const engine::Camera& camera, float x, float y) const;
    /// A new scene object "User Anchor" at the pose (world space) with an anchor of the ARKit session.
    ARAnchor* CreateAnchor(const platform::Pose& pose);

private:
    engine::Engine* engine_;
};

} // namespace game
