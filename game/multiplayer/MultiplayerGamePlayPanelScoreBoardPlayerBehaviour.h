#pragma once
// One row of the live scoreboard: the player's initial in their colour and their score. A row moves to
// another place with a short animation: sideways out and back while it slides up or down.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/RowMoveAnimation.h"

#include <array>
#include <cstdint>

namespace game {

class MultiplayerGamePlayPanelScoreBoardPlayerBehaviour : public engine::Component {
public:
    /// Sideways reach of a move, pixels: a row moving up swings right, one moving down swings left.
    static constexpr float SIDEWAYS_REACH = 350.0f;

    engine::Ref<engine::Text> nameText, scoreText;
    engine::Ref<engine::Image> insideImage;
    /// Pixels between two rows.
    float rowHeight = 0.0f;
    /// Screen pixels per pixel of the reference screen (1080 wide), which the sideways reach is given in.
    float pixelScale = 1.0f;
    engine::Ref<RowMoveAnimation> anim;
    /// The row this one stands on (1 is the top); 0 until it is first placed.
    int currentRow = 0;
    std::array<Keyframe, 5> upward_keys_x{}, downward_keys_x{};

    void Awake() override;
    /// Moves to row target (1 is the top); nothing when it is there already.
    void setRow(int target);
    /// Shows the score; a changed one plays the score text's "makescore".
    void updateScore(int32_t score);
};

} // namespace game
