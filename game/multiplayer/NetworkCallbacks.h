#pragma once
// The game-wide events every phone of a session acts on: its own player's colour, the start of the
// multiplayer game, the smoke bonus, the scene scale and the round's reset, clock and final scores. The
// networking side creates it on every phone while a session runs (SessionCallbackObjects).
#include "game/multiplayer/NetworkListeners.h"

namespace game {

class NetworkCallbacks : public GlobalEventListener {
public:
    void OnEvent(const SetColor& event) override;
    void OnEvent(const ActivateMultiplayerGamePanel& event) override;
    void OnEvent(const SmokeBonusEvent& event) override;
    void OnEvent(const ScaleScene& event) override;
    void OnEvent(const MultiplayerResetGame& event) override;
    void OnEvent(const MultiPlayerGamePlay& event) override;
    void OnEvent(const FinalScore& event) override;
};

} // namespace game
