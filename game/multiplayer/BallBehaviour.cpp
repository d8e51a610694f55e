#include "game/multiplayer/BallBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/GameStateTracker.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/shot/BasketBall.h"

namespace game {

void BallBehaviour::OnAttached(platform::net::NetworkEntity& entity) {
    const auto state = BallState::Of(&entity);
    if (!state) {
        engine::Log::Error("A ball entity without a ball state; it stays where it was made");
        return;
    }
    entity.BindTransform(BallState::Property::BallTransform, gameObject());
    gameObject().transform().localScale = glm::vec3(GameStateTracker::sceneSize);
    if (entity.IsOwner()) {
        state->OwnerId(CharacterObjectRegistry::MyCharacterId());
        return;
    }
    // Another player's ball follows the poses that arrive; a body that only follows them lets this
    // phone see it pass the rim's volumes, so every phone shows that player's baskets. It pushes
    // nothing: a copy jumping from pose to pose would knock this phone's sprung rim off its hinge.
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) body = &gameObject().AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->contactResponse = false;
}

void BallBehaviour::OnEvent(const ActivateComboEvent& event) {
    if (auto* ball = GetComponent<BasketBall>()) ball->TryComboActivation(event.ComboCount());
}

} // namespace game
