#pragma once
// The results panel after a multiplayer round: who won the round, then every player ranked by rounds
// won, then by the round's score, under column headings. The host starts the next round for everyone or ends
// the session; a joining phone closes the panel, and goes back to the menu once its session has ended.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/multiplayer/MultiplayerSuccessPanelPlayerRowWriter.h"

#include <cstdint>
#include <vector>

namespace game {

class MultiPlayerSuccesspanel : public engine::Component {
public:
    /// A round won outweighs any score: the ranking is roundsWon × ROUND_WEIGHT + score.
    static constexpr int32_t ROUND_WEIGHT = 100000;

    /// Builds one line; its root carries the row writer and a box whose height is the line's.
    engine::Template SuccesPanelPlayer;
    /// Grows by one line per player when the panel is first shown.
    engine::Ref<engine::GameObject> BackPanel;
    /// What the lines are created under, one line's height apart from the top; the panel itself if unset.
    engine::Ref<engine::GameObject> rowParent;
    engine::Ref<engine::GameObject> endOfRoundPanel, refreshButton;
    /// Names the round's winners (all who tied on the top score), as this phone decided them.
    engine::Ref<engine::Text> winnerText;
    /// Localisation key of the text before the winners' names.
    static constexpr const char* ROUND_WON_BY_KEY = "round_won_by";
    bool windowExtended = false;

    void Awake() override;
    void OnEnable() override;
    /// The host's replay: every phone starts the next round.
    void ResetGame();
    /// Host: ends the session and returns to the menu. Joining phone: hides the panel, or returns to the
    /// menu when its session has ended.
    void CloseButton();

    /// The lines shown, in rank order.
    const std::vector<engine::Ref<MultiplayerSuccessPanelPlayerRowWriter>>& rows() const { return rows_; }

private:
    float LineHeight();
    void ListPlayers();
    void ShowWinners();
    std::vector<engine::Ref<MultiplayerSuccessPanelPlayerRowWriter>> rows_;
};

} // namespace game
