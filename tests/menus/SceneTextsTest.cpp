// Every text the game's scenes ask the localisation table for exists (the l10n tests check that each
// language has every English key).
#include "engine/core/Log.h"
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

} // namespace
} // namespace menus_test
