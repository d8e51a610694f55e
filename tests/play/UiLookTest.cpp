// The window's dressing of the interface: every icon a scene names is in the icon font, the ball
// carousel lays its centred ball in the middle of the list, and the gallery's built-in walk parses.
#include "apps/play/GalleryScript.h"
#include "apps/play/InputScript.h"
#include "apps/play/TextLayout.h"
#include "apps/play/UiFonts.h"
#include "engine/ui/UiLayout.h"
#include "game/scenes/PlaySceneParts.h"
#include "tests/menus/MenuTestGame.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Loads each scene in turn and asks the icon font for a glyph for every widget look that names an
// icon. Looks with an empty icon name are skipped as having nothing to draw.
TEST(UiLook, EveryIconOfEverySceneHasAGlyph) {
    menus_test::MenuTestGame game;
    ASSERT_TRUE(game.StartMenu());
    int icons = 0;
    for (const char* scene :
         {game::SceneNames::MENU, game::SceneNames::LEVEL_CLASSIC, game::SceneNames::LEADERBOARD}) {
        SCOPED_TRACE(scene);
        game.engine.LoadScene(scene);
        game.Frames(3);
        for (const auto* look : game.engine.FindObjectsOfType<engine::WidgetLook>(true)) {
            if (look->icon.empty()) continue;
            SCOPED_TRACE(look->gameObject().name());
            EXPECT_FALSE(dribbix::play::IconGlyph(look->icon).empty()) << look->icon;
            ++icons;
        }
    }
    // Without this count the test would also pass if no look with an icon were found at all.
    EXPECT_GT(icons, 0);
}

TEST(UiLook, TheCarouselCentresTheSelectedBall) {
    menus_test::MenuTestGame game;
    ASSERT_TRUE(game.StartMenu());
    game.engine.LoadScene(game::SceneNames::LEVEL_CLASSIC);
    game.Frames(3);
    engine::GameObject* panel = game.engine.Find(game::BALL_SELECTION_PANEL, true);
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    auto* list = panel->FindChild("BallList");
    ASSERT_NE(list, nullptr);
    auto* snap = list->GetComponent<engine::SnapList>();
    ASSERT_NE(snap, nullptr);
    // The first and last balls are the ends, where a list that merely scrolled within its content
    // could not centre them. Index 2 needs at least three balls in the list.
    for (int selected : {0, 2, snap->itemCount - 1}) {
        SCOPED_TRACE(selected);
        snap->SnapTo(selected);
        // Collected anew after each snap, since the boxes move with the selection and the pointers
        // below point into this collection.
        const auto elements = engine::CollectUiElements(game.engine);
        const auto* listBox = engine::FindElement(elements, list);
        // Relies on the children of the list being the balls in selection order.
        const auto* item = engine::FindElement(elements, list->children()[size_t(selected)]);
        ASSERT_NE(listBox, nullptr);
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->rect.x + item->rect.width / 2, listBox->rect.x + listBox->rect.width / 2, 0.5f);
        // The last ball has no right-hand neighbour to measure against. For the others, the
        // distance between two left edges is one item's share of the list width, so neighbours
        // follow each other at a fixed pitch.
        if (selected + 1 < snap->itemCount) {
            const auto* next = engine::FindElement(elements, list->children()[size_t(selected + 1)]);
            ASSERT_NE(next, nullptr);
            EXPECT_NEAR(next->rect.x - item->rect.x, listBox->rect.width * engine::SNAP_ITEM_WIDTH, 0.5f);
        }
    }
}

TEST(UiLook, AWrappedTextLeavesNoWordAloneOnItsLastLine) {
    // Every character one unit wide.
    const dribbix::play::TextMeasure measure = [](const std::string& line) { return float(line.size()); };
    const std::string hint = "Aim where the hoop should stand; drag sideways to turn it.";
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // As wide as all but the last word: "it." would wrap alone.
        {hint, float(hint.size() - 4), {"Aim where the hoop should stand; drag sideways to", "turn it."}},
        // The line above would keep one word: each keeps its own.
        {"Nochmal spielen", 8, {"Nochmal", "spielen"}},
        // The pair would not fit: the word stays alone.
        {"one two three verylongword", 14, {"one two three", "verylongword"}},
        {"first line\nlast", 40, {"first line", "last"}}, // an explicit break is the writer's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dribbix::play::WrapText(c.text, c.width, measure), c.lines);
    }
}

// Parses each built-in walk without playing it, so a mistyped step is reported here with the
// parser's own message. Whether the controls it names exist is not checked.
TEST(UiLook, TheGalleryWalkParses) {
    for (size_t i = 0; i < dribbix::play::GALLERY_WALKS.size(); ++i) {
        std::string error;
        EXPECT_TRUE(dribbix::play::ParseInputScript(dribbix::play::GALLERY_WALKS[i].script, "part", error))
            << error;
    }
}

} // namespace
