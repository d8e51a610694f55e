/*
 * Rebuilds the world-space plane outlines each frame from the tracking service's planes.
 */
#include "game/ar/PlaneVisualizer.h"

#include "game/ar/ARTrackingSession.h"
#include "platform/ar/ARTrackingService.h"

namespace game {

void PlaneVisualizer::LateUpdate() {
    // Clearing comes before the early return, so outlines of an ended session do not linger.
    outlines_.clear();
    const ARTrackingSession* session = Session();
    if (!session || session->status() == platform::ARSessionStatus::None) return;
    const auto* service = session->Service();
    for (const platform::DetectedPlane& plane : service->planes()) {
        PlaneOutline outline;
        const platform::Pose centre = session->ToWorld(plane.centerPose);
        // Only the centre pose's rotation matters here: it turns the local up axis into the world
        // normal.
        outline.normal = centre.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        for (const glm::vec3& corner : plane.boundary)
            outline.corners.push_back(session->ToWorld(corner));
        outlines_.push_back(std::move(outline));
    }
}

} // namespace game
