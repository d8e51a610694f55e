#pragma once
#include "game/ar/PlaneVisualizer.h"

namespace game {

/// The ARCore plane visualiser.
class DetectedPlaneGenerator final : public PlaneVisualizer {
protected:
    const ARTrackingSession* Session() const override;
};

} // namespace game
