#pragma once
// The legacy two-player score mirror: the owner publishes its Adventure round's score in TorvelState
// every network tick, and the other phone keeps it as the enemy's score (shown on the "EnemyScore" text
// when its scene has one). No entity template of the game carries TorvelState; it stays for an entity
// whose template does.
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/NetworkListeners.h"

#include <cstdint>

namespace game {

class AdventureGamePlayController;

class PlayerBehaviour : public EntityEventListener {
public:
    engine::Ref<AdventureGamePlayController> scoreController;
    int32_t enemyScore = 0;
    engine::Ref<engine::Text> enemyScoreText;

    void OnAttached(platform::net::NetworkEntity& entity) override;
    void OnDetached(platform::net::NetworkEntity& entity) override;
    /// Owner, each network tick: the round's current score into the state.
    void SimulateOwner() override;

private:
    /// The Score callback on the other phone.
    void EnemyScoreChanged();
    platform::net::NetworkEntity* entity_ = nullptr;
};

} // namespace game
