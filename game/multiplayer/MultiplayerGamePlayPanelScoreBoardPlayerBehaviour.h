#pragma once
// One row of the live scoreboard: the player's initial in their colour and their score. A row moves to
// another place with a short animation: sideways out and back while it slides up or down. The row stands
// inset in the board by the sideways reach, so that it stays inside the board while it swings, and a
// move asked for during another starts from where the row is, so that rows never lag behind their order.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/RowMoveAnimation.h"

#include <array>
#include <cstdint>

namespace game {

class MultiplayerGamePlayPanelScoreBoardPlayerBehaviour : public engine::Component {
public:
    /// Sideways reach of a move, reference pixels: a row moving up swings right, one moving down swings
    /// left, within the inset the row keeps from the board's sides.
    static constexpr float SIDEWAYS_REACH = 20.0f;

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
    /// Moves to row target (1 is the top); nothing when it is there already. The first placement is
    /// at once: the row appears on its row rather than sliding in from outside the board.
    void setRow(int target);
    /// Shows the score; a changed one plays the score text's "makescore".
    void updateScore(int32_t score);
};

} // namespace game
