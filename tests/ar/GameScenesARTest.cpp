// The AR path through the game's own scenes: the intro starts the AR system, the menu's copies go, and
// in the play scene the running platform's placer puts the level's hoop on the table.
#include "engine/core/Log.h"
#include "game/ar/ARCoreRoot.h"
#include "game/ar/ARSystemSelector.h"
#include "game/ar/ModelPlacerARCore.h"
#include "game/ar/ModelPlacerARKit.h"
#include "game/core/LevelNames.h"
#include "game/core/SceneNames.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/HoopTemplates.h"
#include "tests/ar/ARGame.h"

#include <gtest/gtest.h>
#include <memory>

using namespace game;

namespace {

TEST(GameScenesAR, FromTheFirstLaunchToAHoopOnTheTable) {
    for (engine::RuntimePlatform platform :
         {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        const bool iphone = platform == engine::RuntimePlatform::IPhonePlayer;
        SCOPED_TRACE(iphone ? "iPhone" : "Android");
        ARGame game(platform);
        RegisterGameScenes(game.engine);
        game.engine.LoadSceneNow(SceneNames::INTRO);
        ASSERT_TRUE(
            game.engine.RunUntil([&] { return game.engine.activeSceneName() == SceneNames::MENU; }, 120));
        game.Frames(2);
        // First launch: nothing runs until the welcome message is closed.
        EXPECT_EQ(game.ar.sessionsStarted(), 0);
        PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::WELCOME_MESSAGE_SHOWN, 1);
        auto* selector = game.engine.FindObjectOfType<ARSystemSelector>();
        ASSERT_NE(selector, nullptr);
        selector->SelectARSystem();
        game.Frames(2);
        EXPECT_EQ(game.ar.sessionsStarted(), 1);

        GameStateTracker::sceneSize = SceneSizes::Table;
        GameStateTracker::levelData = std::make_shared<LevelData>(
            LevelData{.levelName = "LEVEL_CLASSIC", .hoop = HoopTemplate(LevelNames::LEVEL_CLASSIC_JUNIOR)});
        game.ar.SetDevicePose(LookingAt({0.0f, 1.3f, -0.9f}, {0.0f, 0.6f, 0.2f}));
        game.engine.LoadScene(SceneNames::LEVEL_CLASSIC);
        game.Seconds(1.5);

        ASSERT_EQ(game.engine.FindObjectsOfType<ModelPlacer>(true).size(), 1u);
        ModelPlacer* placer = game.engine.FindObjectOfType<ModelPlacer>();
        EXPECT_EQ(dynamic_cast<ModelPlacerARKit*>(placer) != nullptr, iphone);
        ASSERT_EQ(placer->modelPlacementState, ModelPlacementState::UserPlacingModel);
        engine::GameObject* hoop = placer->placedModel.get();
        ASSERT_NE(hoop, nullptr);
        EXPECT_EQ(hoop->transform().localScale, glm::vec3(SceneSizes::Table));
        const glm::vec3 inRoom =
            platform::TransformPoint(game.ar.trackingOrigin(), hoop->transform().position());
        EXPECT_NEAR(inRoom.y, 0.75f, 0.01f);
        // One session all along: the scene changes kept the persistent root and its session.
        EXPECT_EQ(game.ar.sessionsStarted(), 1);
        EXPECT_EQ(game.engine.FindObjectsOfType<ARCoreRoot>(true).size(), 1u);
    }
}

} // namespace
