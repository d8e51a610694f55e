// The round panels and the level table as the game's scenes build them.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/SceneGameModeController.h"
#include "game/core/SceneNames.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/FreeStyleGamePlayController.h"
#include "game/modes/LevelDeterminer.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/HoopTemplates.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/services/RemoteGameDataUpdater.h"
#include "game/shot/BonusAnimationsController.h"
#include "tests/core/PrefsTestStore.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace modes_test {
namespace {

// Loads the menu, opens and loads every level through its table, then enters the play scene and
// expects the same table object there. The order matters: the table has to come from the menu for
// its survival across the scene change to be tested.
TEST(SceneCompositionTest, MenuAndPlaySceneShareOneLevelTable) {
    ActivePrefStore prefs;
    engine::Log::SetStderr(false);
    game::GameStateTracker::Reset();
    {
        // The inner block destroys the engine before the static game state is reset and logging is
        // restored, while the preference store, declared outside, outlives it.
        engine::Engine engine;
        game::RegisterGameScenes(engine);
        ASSERT_TRUE(engine.LoadSceneNow(game::SceneNames::MENU));
        engine.Step(engine.fixedFrameTime);
        auto* table = engine.FindObjectOfType<game::LevelDeterminer>();
        ASSERT_NE(table, nullptr);
        EXPECT_NE(engine.FindObjectOfType<game::RemoteGameDataUpdater>(), nullptr);
        // Every level, once open, plays on its own hoop model.
        const auto levels = game::PlayerPrefsHandler::LevelKeyTable(); // in LevelNames order
        ASSERT_EQ(levels.size(), size_t(game::LevelDeterminer::LEVEL_COUNT));
        // A level with an empty unlockKey has no flag to set. The others are opened before the
        // loop below loads them.
        for (const auto& level : levels)
            if (!level.unlockKey.empty()) game::PlayerPrefsHandler::SetInt_Encyrpted(level.unlockKey, 1);
        // A set drops repeated names, so its final size counts the different hoop models; two
        // levels sharing one would leave it short.
        std::set<std::string> hoops;
        for (int32_t level = 0; level < game::LevelDeterminer::LEVEL_COUNT; ++level) {
            const std::string name(levels[size_t(level)].levelName);
            table->LoadThisLevel(name);
            ASSERT_TRUE(game::GameStateTracker::levelData) << name;
            // levelData is static and keeps the previous level if a load changes nothing, so the
            // name is compared on each pass and not just its presence.
            EXPECT_EQ(game::GameStateTracker::levelData->levelName, name);
            EXPECT_EQ(game::GameStateTracker::levelData->hoop.name,
                      game::HoopTemplate(game::LevelNames(level)).name);
            hoops.insert(game::GameStateTracker::levelData->hoop.name);
        }
        EXPECT_EQ(hoops.size(), 15u);
        // Classic is loaded again because the loop ended on the last level, and the scene entered
        // next is the Classic one.
        table->LoadLevel_Classic();
        ASSERT_TRUE(game::GameStateTracker::levelData);
        EXPECT_TRUE(game::GameStateTracker::levelData->hoop);

        ASSERT_TRUE(engine.LoadSceneNow(game::SceneNames::LEVEL_CLASSIC));
        engine.Step(engine.fixedFrameTime);
        // Inactive objects are included, so a second table that was merely hidden would be counted
        // too. The pointer comparison then shows that the survivor is the menu's table and not a
        // replacement.
        const auto tables = engine.FindObjectsOfType<game::LevelDeterminer>(true);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0], table);

        // The play panels wait hidden for the intro controller; their rounds exist from the scene's build.
        for (const char* panel : {game::ADVENTURE_GAME_PLAY_PANEL, game::FREE_STYLE_GAME_PLAY_PANEL}) {
            auto* object = engine.Find(panel, true);
            ASSERT_NE(object, nullptr) << panel;
            EXPECT_FALSE(object->activeSelf());
        }
        // The rounds sit on hidden panels, so they are found only with inactive objects included.
        // The bonus controller is searched without that flag and must therefore be active.
        EXPECT_NE(engine.FindObjectOfType<game::AdventureGamePlayController>(true), nullptr);
        EXPECT_NE(engine.FindObjectOfType<game::FreeStyleGamePlayController>(true), nullptr);
        EXPECT_NE(engine.FindObjectOfType<game::BonusAnimationsController>(), nullptr);
        // This lookup skips inactive objects, so null means that no such panel is showing.
        for (const char* hidden : {"SuccessPanel", "FailPanel", "VideoPanel", "AdventureIntroPanel"})
            EXPECT_EQ(engine.Find(hidden), nullptr) << hidden;
    }
    game::GameStateTracker::Reset();
    engine::Log::SetStderr(true);
}

// Runs the same scene once per game mode, each time in a new engine, so the kit's state can't
// carry over from the case before.
TEST(SceneCompositionTest, ThePlaySceneSwitchesItsMultiplayerKitByMode) {
    ActivePrefStore prefs;
    engine::Log::SetStderr(false);
    const struct {
        game::GameMode mode;
        bool kitOn;
    } cases[] = {{game::GameMode::Adventure, false},
                 {game::GameMode::FreeStyle, false},
                 {game::GameMode::Server, true},
                 {game::GameMode::Client, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // The reset comes before the mode is set, so that it can't undo it, and the mode is set
        // before the scene loads, so that it is in place when the scene's controller first runs.
        game::GameStateTracker::Reset();
        game::GameStateTracker::gameMode = c.mode;
        engine::Engine engine;
        game::RegisterGameScenes(engine);
        ASSERT_TRUE(engine.LoadSceneNow(game::SceneNames::LEVEL_CLASSIC));
        engine.Step(engine.fixedFrameTime);
        auto* controller = engine.FindObjectOfType<game::SceneGameModeController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->multiPlayerKit);
        // activeSelf reads the kit's own switch, whatever the state of its parents.
        EXPECT_EQ(controller->multiPlayerKit->activeSelf(), c.kitOn);
    }
    game::GameStateTracker::Reset();
    engine::Log::SetStderr(true);
}

} // namespace
} // namespace modes_test
