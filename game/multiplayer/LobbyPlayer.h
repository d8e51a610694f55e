#pragma once
// One row of the lobby's player list: the player's name in the player's colour inside a frame of the
// same colour, or the empty row ("Player" in white).
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace game {

class LobbyPlayer : public engine::Component {
public:
    /// What an empty row reads.
    static constexpr const char* EMPTY_NAME = "Player";

    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Image> playerFrameImage;

    /// The row shows name with text and frame in color.
    void Show(const std::string& name, const engine::Color& color);
    /// The row is empty: "Player", white text, white frame.
    void Clear();
};

} // namespace game
