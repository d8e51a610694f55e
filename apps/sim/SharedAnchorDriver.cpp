/*
 * Steers one phone until the game's state says the shared anchor is ready, then measures how well
 * two phones agree on the hoop. BeforeFrame is a small state machine run once per frame: aim, wait
 * for the hoop to settle, press, release, then hold the view. Which branch runs depends on the
 * static GameStateTracker as well as on the driver's own fields. HoopInRoom brings each phone's
 * hoop into room space, where CompareHoops can set one against the other.
 */
#include "apps/sim/SharedAnchorDriver.h"

#include "apps/sim/SimPhone.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/multiplayer/CloudAnchorsController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace dribbix::sim {
namespace {

// The hoop placer aims at a third of the screen's height, from the bottom.
constexpr float HIT_TEST_HEIGHT = 1.0f / 3.0f;

} // namespace

SharedAnchorDriver::SharedAnchorDriver(engine::Engine& engine, SimPhone& phone, const glm::vec3& roomSpot)
    : spot(roomSpot), engine_(engine), phone_(phone), pointer_(engine) {}

void SharedAnchorDriver::BeforeFrame() {
    if (game::GameStateTracker::gameMode != game::GameMode::Server) {
        phone_.LookAt(spot);
        return;
    }
    // The release uses the point of the press, and confirmed_ then keeps the host from pressing a
    // second time.
    if (pressedAt_) {
        pointer_.Pointer(engine::TouchPhase::Ended, *pressedAt_);
        pressedAt_.reset();
        confirmed_ = true;
        return;
    }
    if (confirmed_) {
        // The hosting service matches what the camera sees: keep it on the spot.
        phone_.LookAt(spot);
        return;
    }
    phone_.AimScreenHeightAt(HIT_TEST_HEIGHT, spot);
    if (game::GameStateTracker::gameState != game::GameState::PlacingModel) return;
    const double now = engine_.time().time;
    // Set only on the first frame of placing: if that is at 12.0 s, the press comes no earlier
    // than 13.0 s.
    if (!placingSince_) placingSince_ = now;
    if (now - *placingSince_ < SETTLE_SECONDS) return;
    engine::GameObject* panel = engine_.Find("PlacingPanel");
    engine::GameObject* confirm = panel ? panel->FindChild("ConfirmButton") : nullptr;
    std::string why;
    const std::optional<glm::vec2> point = confirm ? engine::TapPoint(engine_, *confirm, why) : std::nullopt;
    // With no point to tap nothing is recorded, so the next frame tries again without a new
    // settling wait.
    if (!point) return;
    pointer_.Pointer(engine::TouchPhase::Began, *point);
    pressedAt_ = point;
}

bool SharedAnchorDriver::Done() const {
    using game::GameState;
    switch (game::GameStateTracker::gameState) {
    case GameState::Server_WaitingClientToFindAnchor:
    case GameState::Server_WaitingClickToStartMulti:
    case GameState::Client_WaitingServerToStartMulti:
    case GameState::PlayingMulti:
        return true;
    default:
        return false;
    }
}

std::optional<platform::Pose> HoopInRoom(const engine::Engine& engine, const SimPhone& phone) {
    const game::Hoop* hoop = engine.FindObjectOfType<game::Hoop>();
    if (!hoop) return std::nullopt;
    const engine::Transform& t = hoop->transform();
    return phone.RoomFromWorld(platform::Pose{t.position(), t.rotation()});
}

AnchorAlignment CompareHoops(const platform::Pose& hostHoop, const platform::Pose& phoneHoop) {
    // The turn that leads from the host's hoop to the phone's; equal rotations leave the identity,
    // which gives 0 degrees.
    const glm::quat between = glm::inverse(hostHoop.rotation) * phoneHoop.rotation;
    // The smaller of the two turns a quaternion and its negative stand for; atan2 keeps small angles
    // that acos of a float near 1 would round away.
    const double sine = glm::length(glm::vec3(between.x, between.y, between.z));
    // Metres become centimetres, so 0.03 apart gives 3. For a 10 degree turn sine is about 0.087
    // and w about 0.996: atan2 gives 5 degrees, doubled to 10.
    return {glm::distance(hostHoop.position, phoneHoop.position) * 100.0,
            glm::degrees(2.0 * std::atan2(sine, std::abs(double(between.w))))};
}

int ResolveAttempts(const engine::Engine& engine) {
    const auto* controller = engine.FindObjectOfType<game::CloudAnchorsController>();
    return controller ? controller->resolveAttempts : 0;
}

} // namespace dribbix::sim
