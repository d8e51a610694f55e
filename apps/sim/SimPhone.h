#pragma once
// The bot's phone in the simulated room: where it stands and looks (room space: metres, y up), how a
// point of the game's world lies in the room, and the finger on its screen.
#include "platform/ar/Pose.h"

#include <glm/glm.hpp>

namespace engine {
class Engine;
}

namespace platform {
class SimulatedARTrackingService;
}

namespace dribbix::sim {

class SimPhone {
public:
    /// Walking pace, metres per second.
    static constexpr float WALK_SPEED = 1.4f;

    SimPhone(engine::Engine& engine, platform::SimulatedARTrackingService& ar);

    /// The phone's pose in the room, handed to the AR service before every frame.
    platform::Pose pose;
    void Apply() const;

    /// A point of the game's world as the room sees it (through the running AR session's tracking frame).
    glm::vec3 RoomFromWorld(const glm::vec3& world) const;
    /// A pose of the game's world as the room sees it.
    platform::Pose RoomFromWorld(const platform::Pose& world) const;
    /// Turns the camera so that it looks at the room point, upright.
    void LookAt(const glm::vec3& roomTarget);
    /// Turns the camera so that the ray through the screen point a fraction `height` up from the bottom
    /// edge (0.5 = the centre) passes through the room point.
    void AimScreenHeightAt(float height, const glm::vec3& roomTarget);
    /// Turns the camera so that forward + drop (the hoop placer's aim in single player) points at the
    /// room point.
    void AimDroppedRayAt(const glm::vec3& drop, const glm::vec3& roomTarget);
    /// One frame's step of dt seconds towards the room point at walking pace; true once it is there.
    bool StepTowards(const glm::vec3& roomTarget, float dt);

    /// Screen pixels in one centimetre of the engine's screen.
    float PixelsPerCentimetre() const;

private:
    void LookAlong(const glm::vec3& direction);

    engine::Engine& engine_;
    platform::SimulatedARTrackingService& ar_;
};

} // namespace dribbix::sim
