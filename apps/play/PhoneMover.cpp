/*
 * Turns held keys and look movements into the phone's position and rotation. SetKey records keys
 * as bits, Look changes the angles at once, and Update applies the held keys over the elapsed
 * time.
 */
#include "apps/play/PhoneMover.h"

#include <algorithm>
#include <cmath>

namespace dribbix::play {

void PhoneMover::SetKey(engine::Key key, bool down) {
    // One bit per key, so a key's value must be smaller than the number of bits in unsigned.
    const unsigned bit = 1u << unsigned(key);
    held_ = down ? (held_ | bit) : (held_ & ~bit);
}

void PhoneMover::Look(float yawDegrees, float pitchDegrees) {
    yaw = std::fmod(yaw + yawDegrees, 360.0f);
    pitch = std::clamp(pitch + pitchDegrees, -MAX_PITCH, MAX_PITCH);
}

glm::quat PhoneMover::rotation() const {
    // Left-handed axes: a positive yaw turns +z towards +x, a positive pitch lifts +z towards +y.
    const glm::quat yawTurn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    const glm::quat pitchTurn = glm::angleAxis(glm::radians(-pitch), glm::vec3(1, 0, 0));
    // Pitch acts first, about the phone's own x axis, then yaw about the vertical, so the view
    // does not roll.
    return yawTurn * pitchTurn;
}

void PhoneMover::Update(float dt) {
    if (dt <= 0) return;
    const float yawRad = glm::radians(yaw);
    // Pitch is left out, so looking up or down does not slow the walk.
    const glm::vec3 forward(std::sin(yawRad), 0, std::cos(yawRad));
    const glm::vec3 right(forward.z, 0, -forward.x);
    glm::vec3 walk(0.0f);
    if (Held(engine::Key::W) || Held(engine::Key::Up)) walk += forward;
    if (Held(engine::Key::S) || Held(engine::Key::Down)) walk -= forward;
    if (Held(engine::Key::D) || Held(engine::Key::Right)) walk += right;
    if (Held(engine::Key::A) || Held(engine::Key::Left)) walk -= right;
    // Normalising stops diagonals from being faster; opposite keys cancel to zero, which must not
    // be normalised.
    if (glm::length(walk) > 0) position += glm::normalize(walk) * WALK_SPEED * dt;
    if (Held(engine::Key::E)) position.y += LIFT_SPEED * dt;
    if (Held(engine::Key::Q)) position.y -= LIFT_SPEED * dt;
    position.y = std::clamp(position.y, MIN_HEIGHT, MAX_HEIGHT);
    if (boundsMax.x > boundsMin.x && boundsMax.y > boundsMin.y) {
        // The y of the bounds holds room z.
        position.x = std::clamp(position.x, boundsMin.x, boundsMax.x);
        position.z = std::clamp(position.z, boundsMin.y, boundsMax.y);
    }
}

} // namespace dribbix::play
