/*
 * Ties the shared plane visualiser to the ARKit session, looked up afresh on every call.
 */
#include "game/ar/ARKitPlaneGenerator.h"

#include "engine/core/Engine.h"
#include "game/ar/ARKitSession.h"

namespace game {

const ARTrackingSession* ARKitPlaneGenerator::Session() const {
    return engine().FindObjectOfType<ARKitSession>();
}

} // namespace game
