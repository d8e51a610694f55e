/*
 * Writes the stored XP once, at start, into the text on the same object, for example "1250 XP".
 */
#include "game/ui/PlayerXpLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/core/PlayerPrefsHandler.h"

#include <string>

namespace game {

void PlayerXpLabel::Start() {
    if (auto* text = gameObject().GetComponent<engine::Text>())
        text->text = std::to_string(PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::XP)) + " XP";
}

} // namespace game
