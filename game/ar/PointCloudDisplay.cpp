/*
 * Refills the world-space point list every frame; it is cleared before the session check, so it is
 * empty, not stale, when no session runs.
 */
#include "game/ar/PointCloudDisplay.h"

#include "game/ar/ARTrackingSession.h"
#include "platform/ar/ARTrackingService.h"

namespace game {

void PointCloudDisplay::LateUpdate() {
    points_.clear();
    const ARTrackingSession* session = Session();
    if (!session || session->status() == platform::ARSessionStatus::None) return;
    for (const platform::FeaturePoint& point : session->Service()->pointCloud())
        points_.push_back(session->ToWorld(point.position));
}

} // namespace game
