#pragma once
// Shows the planes the AR session has found: every frame it takes them from the tracking service into
// world space, where a front end draws them. The placer removes the visualiser's object once the hoop
// stands.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace game {

class ARTrackingSession;

/// One plane to draw: its polygon's corners in order and its normal, world space.
struct PlaneOutline {
    std::vector<glm::vec3> corners;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

class PlaneVisualizer : public engine::Component {
public:
    /// The planes as of this frame; empty while no session of the visualiser's platform runs.
    const std::vector<PlaneOutline>& outlines() const { return outlines_; }
    void LateUpdate() override;

protected:
    /// The running session whose planes are shown, or null.
    virtual const ARTrackingSession* Session() const = 0;

private:
    std::vector<PlaneOutline> outlines_;
};

} // namespace game
