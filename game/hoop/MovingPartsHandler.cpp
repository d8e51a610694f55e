/*
 * Releases the part's body to physics when the object that hits it carries a BasketBall; nothing
 * here makes it kinematic again, so later hits change nothing.
 */
#include "game/hoop/MovingPartsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/shot/BasketBall.h"

namespace game {

void MovingPartsHandler::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    engine::Log::Info("collision name: " + collision.gameObject->name());
    if (!collision.gameObject->GetComponent<BasketBall>()) return;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
}

} // namespace game
