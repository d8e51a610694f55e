/*
 * Fills two boards of text rows with the entries of the platform's leaderboard service. Start
 * chooses the board ids for the running platform and sends both requests; each answer comes back
 * through its own callback and is written by ShowEntries, so neither board waits for the other.
 */
#include "game/ui/LeaderboardListController.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/LeaderboardIds.h"
#include "game/services/TextLocalizer.h"
#include "platform/leaderboard/LeaderboardService.h"

namespace game {

std::string LeaderboardListController::RowText(const platform::LeaderboardEntry& entry) {
    return std::to_string(entry.rank) + ". " + entry.userName + "  " + std::to_string(entry.score);
}

void LeaderboardListController::Start() {
    auto* service = engine().Service<platform::LeaderboardService>();
    if (!service) {
        engine::Log::Warning("No leaderboard service: the boards stay empty");
        // An empty list puts the no_scores_yet text in the first row and clears whatever the scene
        // left in the others.
        ShowEntries(xpRows, {});
        ShowEntries(highScoreRows, {});
        return;
    }
    // Any platform other than IPhonePlayer uses the Android ids.
    const bool ios = engine::Application::platform == engine::RuntimePlatform::IPhonePlayer;
    const std::string xpBoard =
        ios ? LeaderboardIds::leaderboard_xp_ios : LeaderboardIds::leaderboard_xp_android;
    const std::string highScoreBoard =
        ios ? LeaderboardIds::leaderboard_highscore_ios : LeaderboardIds::leaderboard_highscore_android;
    // The answers come later; the scene may be gone by then.
    const engine::Ref<LeaderboardListController> self(this);
    service->LoadTopEntries(xpBoard, int(xpRows.size()),
                            [self](std::vector<platform::LeaderboardEntry> entries) {
                                if (auto* list = self.get()) list->ShowEntries(list->xpRows, entries);
                            });
    service->LoadTopEntries(highScoreBoard, int(highScoreRows.size()),
                            [self](std::vector<platform::LeaderboardEntry> entries) {
                                if (auto* list = self.get()) list->ShowEntries(list->highScoreRows, entries);
                            });
}

void LeaderboardListController::ShowEntries(const std::vector<engine::Ref<engine::Text>>& rows,
                                            const std::vector<platform::LeaderboardEntry>& entries) {
    // Runs over the rows, not the entries: surplus entries are dropped and surplus rows cleared.
    // With 3 rows and 2 entries, rows 0 and 1 get text and row 2 becomes empty.
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Text* row = rows[i].get();
        // A missing row still uses up its index, so the entry of that place is not shown and the
        // others keep theirs.
        if (!row) continue;
        if (i < entries.size())
            row->text = RowText(entries[i]);
        else
            row->text = i == 0 && entries.empty() ? LocalizedText(engine(), "no_scores_yet") : "";
    }
}

} // namespace game
