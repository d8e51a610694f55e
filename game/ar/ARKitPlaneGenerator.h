#pragma once
#include "game/ar/PlaneVisualizer.h"

namespace game {

/// The ARKit plane visualiser.
class ARKitPlaneGenerator final : public PlaneVisualizer {
protected:
    const ARTrackingSession* Session() const override;
};

} // namespace game
