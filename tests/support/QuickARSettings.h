#pragma once
// Simulated AR that tracks at once and finds a plane after a short look, so tests spend few frames
// getting to the part they check.
#include "platform/desktop/ar/SimulatedARTrackingService.h"

namespace test_support {

/// detectionSeconds: how long the camera must look before a plane is found.
inline platform::SimulatedARSettings QuickARSettings(double detectionSeconds) {
    platform::SimulatedARSettings settings;
    settings.initializingSeconds = 0.0;
    settings.planeFinding.detectionSeconds = detectionSeconds;
    return settings;
}

} // namespace test_support
