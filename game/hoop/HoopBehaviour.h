#pragma once
// The hoop's wind holder: the current wind that the ball and the flag read every frame. On the hoop
// entity of a network session it also spreads the host's wind: the host's generator writes the field and
// publishes it in HoopState, and every other phone copies what arrives.
#include "game/multiplayer/NetworkListeners.h"

#include <glm/vec3.hpp>

namespace game {

class HoopBehaviour : public EntityEventListener {
public:
    /// Current wind, world axes; zero at start.
    glm::vec3 windDirection{0.0f};

    /// Sets the current wind (the wind generator's call); on the host of a session also publishes it.
    void ReportWindDirection(const glm::vec3& direction);

    /// The hoop entity attached: the owner (the host) gets the wind generator; every phone scales the
    /// hoop to the scene size, restarts its rim and flag there and follows the replicated wind.
    void OnAttached(platform::net::NetworkEntity& entity) override;
    void OnDetached(platform::net::NetworkEntity& entity) override;

private:
    /// The windDirection callback: the field follows the host's wind.
    void changewind();
    /// The hoop entity while attached; null for a hoop that is no entity.
    platform::net::NetworkEntity* entity_ = nullptr;
};

} // namespace game
