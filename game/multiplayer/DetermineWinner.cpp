/*
 * Runs the end of a round on the registry's shared records: one pass finds the top score, a second
 * credits each player who has it, so every call adds another win.
 */
#include "game/multiplayer/DetermineWinner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/multiplayer/MultiPlayerGamePlayController.h"

#include <algorithm>
#include <string>

namespace game {

std::vector<CharacterRecord> DetermineWinner() {
    return DetermineWinner(CharacterObjectRegistry::AllPlayersDictionary().Records());
}

std::vector<CharacterRecord> DetermineWinner(const std::vector<CharacterRecord>& records) {
    // Starting from 0 means an empty list yields no winners, and neither do scores that are all
    // negative. Scores 3, 7, 7 give 7, so the last two players win.
    int32_t m = 0;
    for (const CharacterRecord& r : records)
        m = std::max(m, r->score);
    engine::Log::Info("Max score this round is: " + std::to_string(m));
    std::vector<CharacterRecord> winners;
    for (const CharacterRecord& r : records)
        if (r->score == m) {
            engine::Log::Info("Winner is: " + r->userName);
            r->roundsWon += 1;
            winners.push_back(r);
        }
    return winners;
}

void OnMultiPlayerGamePlay(engine::Engine& engine, int32_t timeLeft) {
    auto* round = engine.FindObjectOfType<MultiPlayerGamePlayController>(true);
    if (round) round->UpdateTimeGui(timeLeft);
    // Checked after the clock update, so the final 0 is still shown.
    if (timeLeft > 0) return;
    engine::Log::Info("time is out");
    if (round)
        round->EndRound();
    else
        DetermineWinner();
}

void OnMultiplayerResetGame(engine::Engine& engine) {
    if (auto* round = engine.FindObjectOfType<MultiPlayerGamePlayController>(true))
        round->ResetGame();
    else
        engine::Log::Warning("MultiplayerResetGame without a multiplayer round in the scene");
}

} // namespace game
