/*
 * Moves and turns a simulated phone by editing one pose, which reaches the AR service only when
 * Apply is called. The pose starts as a copy of the service's device pose. The aiming methods
 * measure from the pose's current position and end in LookAlong, so a step has to come before the
 * aim that depends on it. RoomFromWorld takes game points into the room space that those methods
 * expect.
 */
#include "apps/sim/SimPhone.h"

#include "engine/core/Engine.h"
#include "engine/input/ScreenUnits.h"
#include "game/ar/ARTrackingSession.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace dribbix::sim {

SimPhone::SimPhone(engine::Engine& engine, platform::SimulatedARTrackingService& ar)
    : pose(ar.devicePose()), engine_(engine), ar_(ar) {}

void SimPhone::Apply() const {
    ar_.SetDevicePose(pose);
}

glm::vec3 SimPhone::RoomFromWorld(const glm::vec3& world) const {
    return RoomFromWorld(platform::Pose{world}).position;
}

platform::Pose SimPhone::RoomFromWorld(const platform::Pose& world) const {
    // World = session object ∘ tracking frame, and the tracking frame = Inverse(origin) ∘ room.
    platform::Pose session;
    // With no session object the pose stays default, and only the tracking origin is applied.
    if (auto* running = engine_.FindObjectOfType<game::ARTrackingSession>())
        session = {running->transform().position(), running->transform().rotation()};
    return platform::Compose(ar_.trackingOrigin(), platform::Compose(platform::Inverse(session), world));
}

void SimPhone::LookAlong(const glm::vec3& direction) {
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 forward = glm::normalize(direction);
    // Looking almost straight up or down, world up is nearly parallel to forward and gives no
    // usable sideways axis, so z stands in.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    pose.rotation = glm::quatLookAtLH(forward, up);
}

void SimPhone::LookAt(const glm::vec3& roomTarget) {
    LookAlong(roomTarget - pose.position);
}

void SimPhone::AimScreenHeightAt(float height, const glm::vec3& roomTarget) {
    const glm::vec3 toTarget = roomTarget - pose.position;
    const float horizontal = glm::length(glm::vec2(toTarget.x, toTarget.z));
    // A target straight above or below has no heading, and dividing by this length would blow up.
    if (horizontal < 1e-4f) return;
    // The screen point lies this far below the view's centre line.
    const float halfFov = glm::radians(ar_.verticalFieldOfView() * 0.5f);
    // Height 0.5 gives 0. With a 60 degree field of view, height 0.2 gives atan(0.577 * 0.6),
    // about 19 degrees, so the camera pitches up by that much.
    const float below = std::atan(std::tan(halfFov) * (1.0f - 2.0f * height));
    const float pitch = std::atan2(toTarget.y, horizontal) + below;
    const glm::vec3 flat = glm::vec3(toTarget.x, 0.0f, toTarget.z) / horizontal;
    LookAlong(flat * std::cos(pitch) + glm::vec3(0.0f, std::sin(pitch), 0.0f));
}

void SimPhone::AimDroppedRayAt(const glm::vec3& drop, const glm::vec3& roomTarget) {
    const glm::vec3 toTarget = roomTarget - pose.position;
    if (glm::length(toTarget) < 1e-4f) return;
    const glm::vec3 dir = glm::normalize(toTarget);
    // A unit forward f with f + drop along dir: f = k·dir − drop, |f| = 1, so k² − 2bk + c = 0.
    const float b = glm::dot(dir, drop);
    const float c = glm::dot(drop, drop) - 1.0f;
    // The larger root keeps the ray pointing towards the target. With drop (0, -0.5, 0) and a
    // level dir, b = 0, c = -0.75 and k = 0.866, so forward rises by 0.5.
    const float k = b + std::sqrt(std::max(0.0f, b * b - c));
    LookAlong(k * dir - drop);
}

bool SimPhone::StepTowards(const glm::vec3& roomTarget, float dt) {
    const glm::vec3 delta = roomTarget - pose.position;
    const float distance = glm::length(delta);
    const float step = WALK_SPEED * dt;
    // Landing exactly on the target prevents overshoot and also keeps a zero distance out of the
    // division below.
    if (distance <= step) {
        pose.position = roomTarget;
        return true;
    }
    pose.position += delta / distance * step;
    return false;
}

float SimPhone::PixelsPerCentimetre() const {
    return 1.0f / engine::PixelsToCentimetres(engine_, 1.0f);
}

} // namespace dribbix::sim
