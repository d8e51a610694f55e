#pragma once
// The wind: a horizontal direction drawn every 40 s, with a still lull over the last 5 s of each period,
// reported to the hoop's wind holder. A hoop that replaces the last one (the next level, a replay) gets
// a direction at once and a fresh period, as a newly placed hoop does. On a multiplayer client it does
// nothing: the host's wind arrives through the networked hoop.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace game {

class HoopBehaviour;

class WindGenerator : public engine::Component {
public:
    static constexpr float WIND_REFRESH_TIME = 40.0f;   ///< seconds from one direction to the next
    static constexpr float WIND_REFRESH_BUFFER = 35.0f; ///< seconds after a change when the lull starts

    float timeFromLastWindChange = 0.0f; ///< seconds
    bool windPauseReported = false;      ///< the lull of the current period has been reported
    bool initialWindReported = false;    ///< the first direction has been reported

    void Update() override;
    /// A direction (x, 0, z) with |x| and |z| drawn from [0.5, 1] and their signs by a third draw; not
    /// normalised, never along an axis.
    glm::vec3 GenerateWindDirection();

private:
    engine::Ref<HoopBehaviour> reportedTo_; ///< the hoop the current period's wind went to
};

} // namespace game
