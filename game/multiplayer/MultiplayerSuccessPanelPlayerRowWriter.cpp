/*
 * Copies one player's record into the texts of a results line, skipping any text that is not set.
 */
#include "game/multiplayer/MultiplayerSuccessPanelPlayerRowWriter.h"

#include "engine/core/Log.h"
#include "game/multiplayer/CharacterObjectRegistry.h"

#include <string>

namespace game {

void MultiplayerSuccessPanelPlayerRowWriter::SetPlayerLine(const CharacterObject& player) {
    // The log shows the name the line held before this call, as the new one is written below.
    engine::Log::Info("Setting Player Line: " + (name ? name->text : std::string()));
    if (auto* text = name.get()) {
        text->text = player.userName.substr(0, MAX_Name_Char);
        text->color = player.color;
    }
    if (auto* text = score.get()) text->text = std::to_string(player.score);
    if (auto* text = roundsWon.get()) text->text = std::to_string(player.roundsWon);
}

} // namespace game
