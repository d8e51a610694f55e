/*
 * Passes a score one way through TorvelState. On attach, the owner looks up the round's
 * controller, whose score it then copies into the state on each tick; any other phone looks up a
 * text and registers a callback that stores and shows the new score.
 */
#include "game/multiplayer/PlayerBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/multiplayer/WhileAlive.h"

#include <string>

namespace game {

void PlayerBehaviour::OnAttached(platform::net::NetworkEntity& entity) {
    // Returning here leaves entity_ null, so the later methods do nothing.
    if (!TorvelState::Of(&entity)) {
        engine::Log::Error("A score mirror on an entity without TorvelState");
        return;
    }
    entity_ = &entity;
    if (entity.IsOwner()) {
        scoreController = engine().FindObjectOfType<AdventureGamePlayController>();
        return;
    }
    if (engine::GameObject* shown = engine().Find("EnemyScore"))
        enemyScoreText = shown->GetComponent<engine::Text>();
    entity.AddCallback(TorvelState::Property::Score, WhileAlive(*this, &PlayerBehaviour::EnemyScoreChanged));
}

void PlayerBehaviour::OnDetached(platform::net::NetworkEntity&) {
    // Of returns nothing for a null entity, so a later tick or score change ends early.
    entity_ = nullptr;
}

void PlayerBehaviour::SimulateOwner() {
    const auto state = TorvelState::Of(entity_);
    // Without a controller nothing is written, so the state keeps its last score.
    if (!state || !scoreController) return;
    state->Score(scoreController->GetScore());
}

void PlayerBehaviour::EnemyScoreChanged() {
    const auto state = TorvelState::Of(entity_);
    if (!state) return;
    enemyScore = state->Score();
    if (auto* text = enemyScoreText.get()) text->text = std::to_string(enemyScore);
}

} // namespace game
