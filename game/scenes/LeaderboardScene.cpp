/*
 * Lays out the leaderboard screen: a heading, two columns of empty text rows side by side, and a
 * button back to the main menu. The column builder returns references to its rows, which are
 * handed to the list controller as the places for its entries.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/core/LevelLoader.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/ui/BackKeyButton.h"
#include "game/ui/LeaderboardListController.h"

#include <string>

namespace game {
namespace {

using namespace panels;

constexpr int ROWS_PER_BOARD = 10;

/// A board's title and its rows, top to bottom, in the column between left and right.
std::vector<engine::Ref<engine::Text>> Board(engine::Engine& engine, engine::GameObject& canvas,
                                             const char* name, const char* titleKey, float left,
                                             float right) {
    auto& column = Child(engine, canvas, name, {left, 0.15f}, {right, 0.88f});
    LocalizedLabel(engine, column, "Title", titleKey, {0.0f, 0.9f}, {1.0f, 1.0f}, 40);
    std::vector<engine::Ref<engine::Text>> rows;
    for (int i = 0; i < ROWS_PER_BOARD; ++i) {
        // Anchors are fractions of the column. Row 1 covers 0.80 to 0.88 and row 10 ends at 0.035,
        // with a gap of 0.005 between rows; an eleventh would fall below the column's lower edge.
        const float top = 0.88f - float(i) * 0.085f;
        rows.emplace_back(&Label(engine, column, ("Row" + std::to_string(i + 1)).c_str(), {0.0f, top - 0.08f},
                                 {1.0f, top}, 32));
    }
    return rows;
}

} // namespace

void BuildLeaderboardScene(engine::Engine& engine) {
    auto& canvas = engine.CreateObject("LeaderboardCanvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::Image>().color = {0.06f, 0.07f, 0.12f, 1.0f};
    LocalizedLabel(engine, canvas, "Title", "leaderboard", {0.05f, 0.9f}, {0.95f, 0.97f}, 64);
    auto& list = canvas.AddComponent<LeaderboardListController>();
    // The rows are stored top to bottom, so index 0 is the first place.
    list.xpRows = Board(engine, canvas, "XpBoard", "leaderboard_xp", 0.03f, 0.49f);
    list.highScoreRows = Board(engine, canvas, "HighScoreBoard", "leaderboard_high_score", 0.51f, 0.97f);
    auto& back = ActionButton(engine, canvas, "LeaderboardBackButton", "back", {0.25f, 0.04f}, {0.75f, 0.11f},
                              [&engine] { LevelLoader(engine).LoadMainMenu(); });
    back.gameObject().AddComponent<BackKeyButton>();
}

} // namespace game
