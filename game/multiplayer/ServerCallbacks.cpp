/*
 * Records each anchor report in the player registry before checking whether everyone is done, so
 * the last report counts in its own check.
 */
#include "game/multiplayer/ServerCallbacks.h"

#include "engine/core/Engine.h"
#include "game/core/GameStateTracker.h"
#include "game/modes/GameIntroController.h"
#include "game/multiplayer/CharacterObjectRegistry.h"

namespace game {

void ServerCallbacks::OnEvent(const AnchorResolved& event) {
    CharacterObjectRegistry::SetResolveStatus(event);
    OfferStartOnceEveryoneFoundTheHoop(engine());
}

void ServerCallbacks::OfferStartOnceEveryoneFoundTheHoop(engine::Engine& engine) {
    if (!CharacterObjectRegistry::CheckIfEveryoneResolvedAnchor() ||
        GameStateTracker::gameState == GameState::PlayingMulti)
        return;
    // Nothing is remembered when the scene has no intro controller; a later call has to repeat the
    // check.
    if (auto* intro = engine.FindObjectOfType<GameIntroController>())
        intro->ActivateServerWaitingToStartGamePanel();
}

} // namespace game
