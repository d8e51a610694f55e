/*
 * Feeds the point display from the ARCore session, which is looked up anew on each call.
 */
#include "game/ar/PointCloudVisualizer.h"

#include "engine/core/Engine.h"
#include "game/ar/ARCoreSession.h"

namespace game {

const ARTrackingSession* PointCloudVisualizer::Session() const {
    return engine().FindObjectOfType<ARCoreSession>();
}

} // namespace game
