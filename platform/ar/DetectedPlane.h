#pragma once
#include "platform/ar/ARIds.h"
#include "platform/ar/Pose.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {

enum class PlaneOrientation { HorizontalUpward, Vertical };

/// A surface the session has found, in the tracking frame. It grows while the camera sees more of it.
struct DetectedPlane {
    TrackableId id = NO_TRACKABLE;
    PlaneOrientation orientation = PlaneOrientation::HorizontalUpward;
    /// Centre of the polygon; local y is the plane's normal, local x and z lie in it.
    Pose centerPose;
    /// Full size of the polygon along the centre pose's local x and z, metres.
    glm::vec2 extent{0.0f};
    /// The polygon's corners, convex, counter-clockwise seen from the normal's side.
    std::vector<glm::vec3> boundary;
};

} // namespace platform
