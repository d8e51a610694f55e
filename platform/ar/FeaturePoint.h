#pragma once
#include "platform/ar/ARIds.h"

#include <glm/glm.hpp>

namespace platform {

/// One point of the frame's point cloud, in the tracking frame.
struct FeaturePoint {
    TrackableId id = NO_TRACKABLE;
    glm::vec3 position{0.0f};
    bool hasNormal = false;
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; ///< unit; meaningful only when hasNormal
};

} // namespace platform
