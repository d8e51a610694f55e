#pragma once
// The hoop's wind holder: the current wind that the ball and the flag read every frame.
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <glm/vec3.hpp>

namespace game {

class HoopBehaviour : public engine::Component {
public:
    /// Current wind, world axes; zero at start.
    glm::vec3 windDirection{0.0f};

    /// Sets the current wind (the wind generator's call) and tells windDirectionReported.
    void ReportWindDirection(const glm::vec3& direction);

    /// Emitted by ReportWindDirection with the new direction: the networked hoop connects here on the
    /// host to send it to the other phones.
    engine::Signal<glm::vec3> windDirectionReported;
};

} // namespace game
