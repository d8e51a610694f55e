#pragma once
// Plane finding of one simulated session: a surface becomes a plane once the camera has seen enough of
// its feature points for detectionSeconds in all; from then on its polygon grows, while it is seen,
// from a small square around the points first seen to the whole surface. Room space.
#include "platform/ar/ARIds.h"
#include "platform/ar/ARSessionConfig.h"
#include "platform/desktop/ar/SimulatedRoom.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {

/// How planes are found; seconds and metres.
struct PlaneFindingSettings {
    double detectionSeconds = 1.0;      ///< time a surface must be seen before it becomes a plane
    int minimumVisiblePoints = 6;       ///< points of a surface seen in one frame for it to count as seen
    float initialHalfSize = 0.2f;       ///< half side of a new plane's square
    float growthMetresPerSecond = 0.6f; ///< speed at which each edge moves out while the surface is seen
};

/// A plane as the tracker keeps it: a rectangle on one surface.
struct TrackedSurfacePlane {
    TrackableId id = NO_TRACKABLE;
    int surface = 0;
    glm::vec2 min{0.0f}, max{0.0f}; ///< surface-local x and z
};

class SimulatedPlaneTracker {
public:
    SimulatedPlaneTracker(const SimulatedRoom& room, PlaneFindingSettings settings);

    /// What the camera sees from now on: indices into the room's feature points.
    void See(const std::vector<int>& visiblePoints);
    /// One tracked frame of dt seconds with what the camera sees. New planes take ids from nextId.
    void Update(double dt, PlaneFindingMode mode, TrackableId& nextId);
    const std::vector<TrackedSurfacePlane>& planes() const { return planes_; }
    /// Forgets every plane and every second seen.
    void Clear();

private:
    struct SurfaceState {
        double secondsSeen = 0;
        int plane = -1; // index into planes_
    };
    static bool Finds(PlaneFindingMode mode, PlaneOrientation orientation);

    const SimulatedRoom& room_;
    PlaneFindingSettings settings_;
    // Per surface: how many of the seen points lie on it, and the surface-local box round them.
    struct Seen {
        int count = 0;
        glm::vec2 min{1e9f}, max{-1e9f};
    };
    std::vector<SurfaceState> surfaces_;
    std::vector<glm::vec2> pointLocal_; // each feature point in its surface's x and z (they never move)
    std::vector<Seen> seen_;
    std::vector<TrackedSurfacePlane> planes_;
};

} // namespace platform
