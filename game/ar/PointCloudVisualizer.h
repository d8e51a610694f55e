#pragma once
#include "game/ar/PointCloudDisplay.h"

namespace game {

/// The ARCore point-cloud visualiser.
class PointCloudVisualizer final : public PointCloudDisplay {
protected:
    const ARTrackingSession* Session() const override;
};

} // namespace game
