/*
 * Holds the wind of one hoop and carries it from the host to the other phones. A report sets the
 * local field and, on the host, the replicated state; the state's change callback then copies the
 * value into the field. The entity pointer, set on attach and cleared on detach, decides whether
 * there is anything to publish to.
 */
#include "game/hoop/HoopBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/multiplayer/WhileAlive.h"
#include "game/shot/WindGenerator.h"

namespace game {

void HoopBehaviour::ReportWindDirection(const glm::vec3& direction) {
    windDirection = direction;
    // The field is already set here, so a hoop outside a session still has its wind.
    if (GameStateTracker::gameMode != GameMode::Server || !entity_) return;
    if (auto state = HoopState::Of(entity_)) state->windDirection(direction);
}

void HoopBehaviour::OnAttached(platform::net::NetworkEntity& entity) {
    const auto state = HoopState::Of(&entity);
    if (!state) {
        engine::Log::Error("A hoop entity without a hoop state; its wind stays this phone's own");
        return;
    }
    entity_ = &entity;
    // A hoop that replaces the host's last one keeps the running generator: there is only one wind.
    if (entity.IsOwner() && !engine().FindObjectOfType<WindGenerator>(true))
        engine().CreateObject("WindGenerator").AddComponent<WindGenerator>();
    // The scale is set before the restarts, because the rim's joint and the flag's cloth start
    // from the pose they find.
    gameObject().transform().localScale = glm::vec3(GameStateTracker::sceneSize);
    if (auto* hoop = gameObject().GetComponentInChildren<Hoop>()) {
        hoop->RefreshRim();
        hoop->RefreshFlag();
    } else {
        engine::Log::Warning("The hoop entity carries no hoop to restart");
    }
    entity.AddCallback(HoopState::Property::windDirection, WhileAlive(*this, &HoopBehaviour::changewind));
}

void HoopBehaviour::OnDetached(platform::net::NetworkEntity&) {
    entity_ = nullptr;
}

void HoopBehaviour::changewind() {
    if (auto state = HoopState::Of(entity_)) windDirection = state->windDirection();
}

} // namespace game
