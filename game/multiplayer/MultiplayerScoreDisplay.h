#pragma once
// How a player's score change reaches the multiplayer round's live scoreboard: the round provides this
// as the engine service MultiplayerScoreDisplay while it runs; with none provided, nothing is redrawn.
namespace game {

class MultiplayerScoreDisplay {
public:
    virtual ~MultiplayerScoreDisplay() = default;
    /// Redraws the live scoreboard from the player registry.
    virtual void UpdateScoreGui() = 0;
};

} // namespace game
