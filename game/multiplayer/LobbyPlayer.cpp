/*
 * Switches one lobby row between a joined player and the empty look; both methods set the same
 * properties, so nothing of the previous state remains.
 */
#include "game/multiplayer/LobbyPlayer.h"

#include "game/services/TextLocalizer.h"

namespace game {

void LobbyPlayer::Show(const std::string& name, const engine::Color& color) {
    // Text and frame are checked separately, so either may be unset.
    if (auto* text = playerName.get()) {
        text->text = name;
        text->color = color;
    }
    if (auto* frame = playerFrameImage.get()) frame->color = color;
}

void LobbyPlayer::Clear() {
    if (auto* text = playerName.get()) {
        text->text = LocalizedText(engine(), EMPTY_NAME_KEY);
        text->color = EMPTY_TEXT_COLOR;
    }
    if (auto* frame = playerFrameImage.get()) frame->color = EMPTY_FRAME_COLOR;
}

} // namespace game
