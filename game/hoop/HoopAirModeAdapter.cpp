/*
 * Hides and restores a hoop's stand with one shared test on its direct children, so both
 * directions pick the same objects as long as names and components stay unchanged.
 */
#include "game/hoop/HoopAirModeAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Visuals.h"
#include "game/hoop/Hoop.h"

namespace game {

namespace {

bool StaysInAirMode(const engine::GameObject& child) {
    const std::string& name = child.name();
    // The backboard test accepts part of a name, so "backboard_left" would stay as well, while rim
    // and floor must match exactly.
    return name.find(Hoop::BACKBOARD) != std::string::npos || name == Hoop::RIM || name == Hoop::FLOOR ||
           child.GetComponent<engine::ParticleSystem>() != nullptr;
}

void SetStand(engine::GameObject& hoop, bool active) {
    for (engine::GameObject* child : hoop.children())
        if (!StaysInAirMode(*child)) child->SetActive(active);
}

} // namespace

float HoopAirModeAdapter::AdaptHoop(engine::GameObject& hoop) {
    SetStand(hoop, false);
    if (engine::GameObject* backboard = hoop.FindChild(Hoop::BACKBOARD))
        return backboard->transform().localPosition.y;
    engine::Log::Warning("The hoop '" + hoop.name() + "' has no backboard to hang in the air by");
    return 0.0f;
}

void HoopAirModeAdapter::ReactivateHoop(engine::GameObject& hoop) {
    // No earlier state is kept: each child that fails the test ends up active.
    SetStand(hoop, true);
}

} // namespace game
