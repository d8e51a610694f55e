#pragma once
// Shows the feature points the AR session sees in this frame, in world space, where a front end draws
// them as dots. The placer removes the display's object once the hoop exists.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace game {

class ARTrackingSession;

class PointCloudDisplay : public engine::Component {
public:
    /// This frame's points, world space.
    const std::vector<glm::vec3>& points() const { return points_; }
    void LateUpdate() override;

protected:
    /// The running session whose points are shown, or null.
    virtual const ARTrackingSession* Session() const = 0;
    void ClearPoints() { points_.clear(); }

private:
    std::vector<glm::vec3> points_;
};

} // namespace game
