#pragma once
#include "game/ar/PointCloudDisplay.h"

namespace game {

/// The ARKit point cloud, drawn as particles.
class ARKitPointCloudParticles final : public PointCloudDisplay {
public:
    /// Takes every particle down at once (before the object goes).
    void ClearParticles() { ClearPoints(); }

protected:
    const ARTrackingSession* Session() const override;
};

} // namespace game
