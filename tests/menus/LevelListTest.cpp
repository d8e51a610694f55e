// The level list of the main menu: which levels are open, the stars of each in Adventure, locked
// buttons that do nothing, the multiplayer host's list without Free Style and stars, and Free Style on
// the first level's hoop.
#include "game/ui/SceneListController.h"
#include "tests/menus/MenuTestGame.h"

#include <gtest/gtest.h>

namespace menus_test {
namespace {

using game::GameMode;
using game::GameStateTracker;
using H = game::PlayerPrefsHandler;

// Starts every test at the main menu with the welcome message closed and the level list found but
// not yet shown. A test sets the mode and any stored progress first and then calls Show, because
// the list takes both in when it is shown. The helpers then read locks and stars from the buttons'
// child objects, so they check what a player sees and not the stored values.
class LevelList : public ::testing::Test {
protected:
    MenuTestGame game;
    engine::GameObject* window = nullptr;

    void SetUp() override {
        ASSERT_TRUE(game.StartMenu());
        ASSERT_TRUE(game.Press("WelcomeCloseButton"));
        // Stored as already seen, so that the single player information of a first visit does not
        // come up in these tests.
        H::SetInt_Encyrpted(H::SINGLE_INFO_SHOWN, 1);
        window = game.engine.Find("SceneListWindow", true);
        ASSERT_NE(window, nullptr);
    }
    /// Shows the list as the menu does (each showing refreshes it) and lets the stars light.
    void Show() {
        // Switching off first matters when the window is already open: activating an active object
        // is no new showing and would leave the list as it was.
        window->SetActive(false);
        window->SetActive(true);
        // The stars light up over time, so counting them at once could give too few.
        game.Seconds(1.5);
    }
    // Takes the level's name without the button's prefix. An unknown name gives null, which the
    // helpers below use unchecked.
    engine::GameObject* Button(const std::string& level) const {
        return window->FindChild("LevelButton_" + level);
    }
    bool Locked(const std::string& level) const { return Button(level)->FindChild("lock")->activeSelf(); }
    /// Stars earned as shown, or -1 when the stars are hidden.
    int StarsShown(const std::string& level) const {
        engine::GameObject* stars = Button(level)->FindChild("Stars");
        // Hidden and empty are kept apart: an open level without stars gives 0, a level that shows
        // no stars gives -1.
        if (!stars->activeSelf()) return -1;
        int earned = 0;
        for (const char* star : {"Star1Active", "Star2Active", "Star3Active"})
            earned += stars->FindChild(star)->activeSelf() ? 1 : 0;
        return earned;
    }
};

TEST_F(LevelList, AfterAFreshInstallOnlyTheFirstLevelIsOpen) {
    GameStateTracker::gameMode = GameMode::Adventure;
    Show();
    // Goes through the game's own level table, so a level added there is checked too and must
    // start locked.
    for (const auto& level : H::LevelKeyTable()) {
        const std::string name(level.levelName);
        SCOPED_TRACE(name);
        const bool first = name == "LEVEL_CLASSIC";
        EXPECT_EQ(Locked(name), !first);
        EXPECT_EQ(StarsShown(name), first ? 0 : -1);
    }
}

TEST_F(LevelList, OpenLevelsShowTheirBestStarsAndLockedOnesDoNothing) {
    // Progress is written before the list is shown. Nothing is stored for the TORVEL level, which
    // therefore stays locked and serves as the counterexample.
    H::SetInt_Encyrpted(H::SCENE_CLASSIC_SENIOR_UNLOCKED, 1);
    H::SetInt_Encyrpted(H::SCENE_CLASSIC_STAR_COUNT, 2);
    H::SetInt_Encyrpted(H::SCENE_CLASSIC_SENIOR_STAR_COUNT, 3);
    GameStateTracker::gameMode = GameMode::Adventure;
    Show();
    EXPECT_EQ(StarsShown("LEVEL_CLASSIC"), 2);
    EXPECT_FALSE(Locked("LEVEL_CLASSIC_SENIOR"));
    EXPECT_EQ(StarsShown("LEVEL_CLASSIC_SENIOR"), 3);
    EXPECT_TRUE(Locked("LEVEL_CLASSIC_TORVEL"));

    // The press itself succeeds, as the locked button is there to be tapped. The checks after it
    // show that the tap had no effect.
    ASSERT_TRUE(game.Press("LevelButton_LEVEL_CLASSIC_TORVEL"));
    EXPECT_TRUE(window->activeSelf());
    EXPECT_FALSE(game.Active("SizeWindow"));
    EXPECT_FALSE(GameStateTracker::levelData);

    ASSERT_TRUE(game.Press("LevelButton_LEVEL_CLASSIC_SENIOR"));
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(game.Active("SizeWindow"));
    // Fatal on purpose, since the next line reads through levelData.
    ASSERT_TRUE(GameStateTracker::levelData);
    EXPECT_EQ(GameStateTracker::levelData->levelName, "LEVEL_CLASSIC_SENIOR");
}

TEST_F(LevelList, EachModeSeesItsOwnList) {
    struct Case {
        GameMode mode;
        bool freeStyleButton, stars;
        const char* closesTo;
    };
    const Case cases[] = {
        {GameMode::Adventure, true, true, "MainButtons"},
        {GameMode::FreeStyle, true, false, "MainButtons"},
        {GameMode::Server, false, false, "Lobby"},
    };
    // A plain object plays the lobby, so that the test can see whether the close button activates
    // it.
    auto& lobby = game.engine.CreateObject("Lobby");
    lobby.SetActive(false);
    window->GetComponent<game::SceneListController>()->lobby = &lobby;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        GameStateTracker::gameMode = c.mode;
        Show();
        // FindChild also returns inactive children, as the lock check relies on, so the host's
        // list must lack this button altogether and not just hide it.
        EXPECT_EQ(window->FindChild("LevelListFreeStyleButton") != nullptr, c.freeStyleButton);
        EXPECT_EQ(StarsShown("LEVEL_CLASSIC") >= 0, c.stars);
        EXPECT_FALSE(Locked("LEVEL_CLASSIC"));
        // Hidden before closing, so that main buttons found active afterwards were brought back by
        // the close button.
        game.engine.Find("MainButtons", true)->SetActive(false);
        ASSERT_TRUE(game.Press("LevelListCloseButton"));
        EXPECT_TRUE(game.Active(c.closesTo));
        EXPECT_FALSE(window->activeSelf());
        // Hidden again so that the next case does not find it already open.
        lobby.SetActive(false);
    }
}

TEST_F(LevelList, FreeStylePlaysOnTheFirstLevelsHoop) {
    GameStateTracker::gameMode = GameMode::Adventure;
    Show();
    // One press has to do three things: change the mode from Adventure, choose the level without a
    // tap on it, and go on to the size window.
    ASSERT_TRUE(game.Press("LevelListFreeStyleButton"));
    EXPECT_EQ(GameStateTracker::gameMode, GameMode::FreeStyle);
    ASSERT_TRUE(GameStateTracker::levelData);
    EXPECT_EQ(GameStateTracker::levelData->levelName, "LEVEL_CLASSIC");
    EXPECT_TRUE(game.Active("SizeWindow"));
}

} // namespace
} // namespace menus_test
