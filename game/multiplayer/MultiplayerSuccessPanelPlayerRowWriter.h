#pragma once
// One line of the results panel: a player's name (cut to 12 characters) in their colour, lightened
// where it would not read on the panel, their score of the round and the rounds they have won.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

#include <cstddef>

namespace game {

struct CharacterObject;

class MultiplayerSuccessPanelPlayerRowWriter : public engine::Component {
public:
    static constexpr size_t MAX_Name_Char = 12;

    engine::Ref<engine::Text> name, score, roundsWon;

    void SetPlayerLine(const CharacterObject& player);
};

} // namespace game
