/*
 * Writes a name and one colour into a row's text and frame, skipping a widget that is not set.
 */
#include "game/multiplayer/LobbyPlayer.h"

namespace game {

void LobbyPlayer::Show(const std::string& name, const engine::Color& color) {
    if (auto* text = playerName.get()) {
        text->text = name;
        text->color = color;
    }
    if (auto* frame = playerFrameImage.get()) frame->color = color;
}

void LobbyPlayer::Clear() {
    Show(EMPTY_NAME, engine::Color::White());
}

} // namespace game
