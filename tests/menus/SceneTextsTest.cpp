// Every text the game's scenes ask the localisation table for exists (the l10n tests check that each
// language has every English key), and every dialog has a title.
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/services/TextLocalizer.h"
#include "platform/desktop/l10n/DesktopTexts.h"
#include "tests/menus/MenuTestGame.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace menus_test {
namespace {

bool InEnglishTable(std::string_view key) {
    auto texts = platform::EnglishTexts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const platform::LocalizedText& t) { return t.key == key; });
}

TEST(SceneTexts, EveryLabelOfEverySceneHasItsText) {
    MenuTestGame game;
    engine::LogCapture log;
    ASSERT_TRUE(game.StartMenu());
    for (const char* scene : {game::SceneNames::MENU, game::SceneNames::LEVEL_CLASSIC,
                              game::SceneNames::LEADERBOARD, game::SceneNames::LOBBY}) {
        SCOPED_TRACE(scene);
        game.engine.LoadScene(scene);
        game.Frames(3);
        // Hidden panels included: their labels fill in only when first shown.
        for (auto* label : game.engine.FindObjectsOfType<game::TextLocalizer>(true)) {
            SCOPED_TRACE(label->gameObject().name());
            EXPECT_TRUE(InEnglishTable(label->key)) << label->key;
        }
    }
    EXPECT_EQ(log.Count("No localised text for key"), 0);
}

TEST(SceneTexts, EveryDialogOfEverySceneHasATitle) {
    MenuTestGame game;
    ASSERT_TRUE(game.StartMenu());
    int dialogs = 0;
    for (const char* scene : {game::SceneNames::MENU, game::SceneNames::LEVEL_CLASSIC,
                              game::SceneNames::LEADERBOARD, game::SceneNames::LOBBY}) {
        SCOPED_TRACE(scene);
        game.engine.LoadScene(scene);
        game.Frames(3);
        // A dialog's title bar is drawn over its title: without one it is an empty strip.
        for (const auto* look : game.engine.FindObjectsOfType<engine::WidgetLook>(true)) {
            if (!look->modal) continue;
            // A screen of its own (loading, the scanner) is no dialog on top of another.
            if (const auto* box = look->GetComponent<engine::RectBox>();
                box && box->anchorMin == glm::vec2(0.0f) && box->anchorMax == glm::vec2(1.0f))
                continue;
            SCOPED_TRACE(look->gameObject().name());
            ++dialogs;
            const engine::GameObject* title = look->gameObject().FindChild("Title");
            ASSERT_NE(title, nullptr);
            const auto* text = title->GetComponentInChildren<game::TextLocalizer>(true);
            ASSERT_NE(text, nullptr) << "a title in the player's language";
            EXPECT_TRUE(InEnglishTable(text->key)) << text->key;
        }
    }
    EXPECT_GT(dialogs, 10);
}

} // namespace
} // namespace menus_test
