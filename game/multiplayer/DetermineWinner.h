#pragma once
// The end of a multiplayer round as every phone's handler of the host's clock event runs it.
#include "game/multiplayer/CharacterObjectRegistry.h"

#include <cstdint>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

/// The winner step over the players given (in registry order): every player with the round's highest
/// score (all of them when nobody scored) wins it and gets roundsWon + 1. The winners, in that order.
std::vector<CharacterRecord> DetermineWinner(const std::vector<CharacterRecord>& records);
/// The winner step over this phone's whole player registry.
std::vector<CharacterRecord> DetermineWinner();

/// What a phone does with the host's MultiPlayerGamePlay: shows TimeLeft on the round's clock; at 0 or
/// less logs "time is out" and ends the round (the winner step, then the round's TimeIsOut). Without a
/// round in the scene only the winner step runs.
void OnMultiPlayerGamePlay(engine::Engine& engine, int32_t timeLeft);

/// What a phone does with MultiplayerResetGame: the scene's round starts again.
void OnMultiplayerResetGame(engine::Engine& engine);

} // namespace game
