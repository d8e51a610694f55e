#pragma once
// The leaderboard scene's two boards, the total XP and the Free Style high score: the best players of
// each, as the platform's leaderboard service reports them, one row a player.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

#include <string>
#include <vector>

namespace platform {
struct LeaderboardEntry;
}

namespace game {

class LeaderboardListController : public engine::Component {
public:
    /// One text per row, best first; as many entries are asked for as there are rows.
    std::vector<engine::Ref<engine::Text>> xpRows, highScoreRows;

    /// Asks the service for both boards of the running platform.
    void Start() override;

    /// The row text of an entry: "1. Player  1250".
    static std::string RowText(const platform::LeaderboardEntry& entry);

private:
    /// Fills the rows; the first says so when the board has no entries, the rest stay empty.
    void ShowEntries(const std::vector<engine::Ref<engine::Text>>& rows,
                     const std::vector<platform::LeaderboardEntry>& entries);
};

} // namespace game
