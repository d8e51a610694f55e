#include "game/multiplayer/MultiplayerSuccessPanelPlayerRowWriter.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8Text.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/ui/DialogLook.h"
#include "game/ui/TextContrast.h"

#include <string>

namespace game {

void MultiplayerSuccessPanelPlayerRowWriter::SetPlayerLine(const CharacterObject& player) {
    engine::Log::Info("Setting Player Line: " + (name ? name->text : std::string()));
    if (auto* text = name.get()) {
        text->text = std::string(engine::Utf8Prefix(player.userName, MAX_Name_Char));
        // The player's colour, lightened where it would be too dark to read on the panel.
        text->color = ReadableOn(player.color, DIALOG_COLOR);
    }
    if (auto* text = score.get()) text->text = std::to_string(player.score);
    if (auto* text = roundsWon.get()) text->text = std::to_string(player.roundsWon);
}

} // namespace game
