/*
 * Ties the shared point cloud display to the ARKit session, looked up afresh on every call.
 */
#include "game/ar/ARKitPointCloudParticles.h"

#include "engine/core/Engine.h"
#include "game/ar/ARKitSession.h"

namespace game {

const ARTrackingSession* ARKitPointCloudParticles::Session() const {
    return engine().FindObjectOfType<ARKitSession>();
}

} // namespace game
