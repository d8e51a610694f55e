/*
 * Turns the feature points in view into growing rectangles, one at most per surface. See tallies
 * the visible points by surface and boxes them in local coordinates; Update then reads that tally
 * to add up viewing time, create planes and widen them. The tally stays until the next See or
 * Clear, so See has to run first whenever the view changes. The room is held by reference and must
 * outlive the tracker.
 */
#include "platform/desktop/ar/SimulatedPlaneTracker.h"

#include <algorithm>

namespace platform {

SimulatedPlaneTracker::SimulatedPlaneTracker(const SimulatedRoom& room, PlaneFindingSettings settings)
    : room_(room), settings_(settings), surfaces_(room.surfaces().size()) {
    for (const SimulatedFeaturePoint& p : room.featurePoints())
        pointLocal_.push_back(room.surfaces()[size_t(p.surface)].LocalCoordinates(p.position));
}

bool SimulatedPlaneTracker::Finds(PlaneFindingMode mode, PlaneOrientation orientation) {
    switch (mode) {
    case PlaneFindingMode::Disabled:
        return false;
    case PlaneFindingMode::Horizontal:
        return orientation == PlaneOrientation::HorizontalUpward;
    case PlaneFindingMode::HorizontalAndVertical:
        return true;
    }
    return false;
}

void SimulatedPlaneTracker::See(const std::vector<int>& visiblePoints) {
    const auto& points = room_.featurePoints();
    // Starting each box inverted (min 1e9, max -1e9) lets the first point set both corners.
    seen_.assign(room_.surfaces().size(), Seen{});
    for (int index : visiblePoints) {
        const SimulatedFeaturePoint& p = points[size_t(index)];
        const glm::vec2& local = pointLocal_[size_t(index)];
        Seen& seen = seen_[size_t(p.surface)];
        ++seen.count;
        seen.min = glm::min(seen.min, local);
        seen.max = glm::max(seen.max, local);
    }
}

void SimulatedPlaneTracker::Update(double dt, PlaneFindingMode mode, TrackableId& nextId) {
    const auto& surfaces = room_.surfaces();
    // After Clear the tally is empty, so the second bound makes Update do nothing until See runs
    // again.
    for (size_t s = 0; s < surfaces.size() && s < seen_.size(); ++s) {
        const SimulatedSurface& surface = surfaces[s];
        // A surface skipped here keeps its seconds and its plane; both just stop increasing.
        if (!Finds(mode, surface.orientation) || seen_[s].count < settings_.minimumVisiblePoints) continue;
        SurfaceState& state = surfaces_[s];
        state.secondsSeen += dt;
        if (state.plane < 0) {
            if (state.secondsSeen < settings_.detectionSeconds) continue;
            // The first polygon is a small square around what the camera saw.
            const glm::vec2 centre = (seen_[s].min + seen_[s].max) * 0.5f;
            const glm::vec2 half(settings_.initialHalfSize);
            // Clamping can leave less than a full square: centred at x = 0.5 on a table reaching
            // 0.6, a half size of 0.2 gives 0.3 to 0.6.
            TrackedSurfacePlane plane{nextId++, int(s), glm::max(centre - half, -surface.halfExtents),
                                      glm::min(centre + half, surface.halfExtents)};
            state.plane = int(planes_.size());
            planes_.push_back(plane);
            continue;
        }
        TrackedSurfacePlane& plane = planes_[size_t(state.plane)];
        const float step = float(settings_.growthMetresPerSecond * dt);
        plane.min = glm::max(plane.min - glm::vec2(step), -surface.halfExtents);
        plane.max = glm::min(plane.max + glm::vec2(step), surface.halfExtents);
    }
}

void SimulatedPlaneTracker::Clear() {
    planes_.clear();
    seen_.clear();
    // The plane indices must go back to -1 along with planes_, or Update would index into an empty
    // list.
    std::fill(surfaces_.begin(), surfaces_.end(), SurfaceState{});
}

} // namespace platform
