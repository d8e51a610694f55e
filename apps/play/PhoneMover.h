#pragma once
// The player's phone in the room, moved from the desktop: WASD or the arrows walk along the view,
// Q and E lower and raise it, a right-button drag turns it. Room space, metres and degrees.
#include "engine/input/Input.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dribbix::play {

class PhoneMover {
public:
    static constexpr float WALK_SPEED = 1.4f;  ///< m/s
    static constexpr float LIFT_SPEED = 0.7f;  ///< m/s
    static constexpr float MIN_HEIGHT = 0.15f; ///< m above the floor
    static constexpr float MAX_HEIGHT = 2.6f;  ///< m
    static constexpr float MAX_PITCH = 85.0f;  ///< degrees up or down
    static constexpr float DEGREES_PER_PIXEL = 0.25f;

    glm::vec3 position{0.0f, 1.4f, -2.0f};
    float yaw = 0;   ///< degrees, turning right from +z
    float pitch = 0; ///< degrees, up positive
    /// Walls the phone stays within (room space, x and z); equal corners leave it unbounded.
    glm::vec2 boundsMin{0.0f}, boundsMax{0.0f};

    void SetKey(engine::Key key, bool down);
    /// Turns by degrees (right, up); the pitch stays within ±MAX_PITCH.
    void Look(float yawDegrees, float pitchDegrees);
    /// Walks for dt seconds with the keys held now.
    void Update(float dt);
    glm::quat rotation() const;
    /// Drops every held key (focus lost: no key-up will come).
    void ReleaseKeys() { held_ = 0; }

private:
    bool Held(engine::Key key) const { return held_ & (1u << unsigned(key)); }
    unsigned held_ = 0;
};

} // namespace dribbix::play
