/*
 * Ties the shared plane visualiser to the ARCore session, looked up afresh on every call.
 */
#include "game/ar/DetectedPlaneGenerator.h"

#include "engine/core/Engine.h"
#include "game/ar/ARCoreSession.h"

namespace game {

const ARTrackingSession* DetectedPlaneGenerator::Session() const {
    return engine().FindObjectOfType<ARCoreSession>();
}

} // namespace game
