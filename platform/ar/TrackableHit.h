#pragma once
#include "platform/ar/ARIds.h"
#include "platform/ar/Pose.h"

#include <cstdint>

namespace platform {

enum class TrackableKind { Plane, FeaturePoint };

/// What a hit test may strike; combine with |.
enum class TrackableHitFlags : uint32_t {
    None = 0,
    PlaneWithinPolygon = 1u << 0,           ///< a detected plane, inside its polygon (either face)
    FeaturePoint = 1u << 1,                 ///< any feature point of this frame's point cloud
    FeaturePointWithSurfaceNormal = 1u << 2 ///< only feature points whose surface normal is known
};

constexpr TrackableHitFlags operator|(TrackableHitFlags a, TrackableHitFlags b) {
    return TrackableHitFlags(uint32_t(a) | uint32_t(b));
}
constexpr bool HasFlag(TrackableHitFlags flags, TrackableHitFlags flag) {
    return (uint32_t(flags) & uint32_t(flag)) != 0;
}

/// Where a hit test struck, in the session's tracking frame.
struct TrackableHit {
    /// On a plane: the plane's rotation (local y along its normal). On a feature point with a normal:
    /// local y along the normal; without one: the identity.
    Pose pose;
    float distance = 0; ///< metres from the camera
    TrackableKind kind = TrackableKind::Plane;
    TrackableId trackable = NO_TRACKABLE;
};

} // namespace platform
