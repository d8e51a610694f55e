#pragma once
// One row of the lobby's player list: the player's name in the player's colour inside a frame of the
// same colour, or the empty row ("Player" in the player's language, white but faint, so that it does not
// read as a joined player).
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace game {

class LobbyPlayer : public engine::Component {
public:
    /// Localisation key of what an empty row reads ("Player").
    static constexpr const char* EMPTY_NAME_KEY = "lobby_free_row";
    /// The empty row's white: its text and, fainter still, its frame.
    static constexpr engine::Color EMPTY_TEXT_COLOR{1.0f, 1.0f, 1.0f, 0.4f};
    static constexpr engine::Color EMPTY_FRAME_COLOR{1.0f, 1.0f, 1.0f, 0.22f};

    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Image> playerFrameImage;

    /// The row shows name with text and frame in color.
    void Show(const std::string& name, const engine::Color& color);
    /// The row is empty: "Player", faint white text and frame.
    void Clear();
};

} // namespace game
