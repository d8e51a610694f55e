#pragma once
// The networked side of every ball: its pose follows the thrower's copy, it takes the scene's scale,
// the thrower's copy names the player who threw it (the score effects colour a basket by that player),
// and the thrower's combo reaches every copy through ActivateComboEvent.
#include "game/multiplayer/NetworkListeners.h"

namespace game {

class BallBehaviour : public EntityEventListener {
public:
    void OnAttached(platform::net::NetworkEntity& entity) override;
    void OnEvent(const ActivateComboEvent& event) override;
};

} // namespace game
