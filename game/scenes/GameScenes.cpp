/*
 * Ties each scene name to the function that builds it; the order of these calls is the build-index
 * order, so reordering them renumbers the scenes.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "game/core/SceneNames.h"

namespace game {

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(SceneNames::INTRO, BuildIntroScene);
    engine.RegisterScene(SceneNames::MENU, BuildMenuScene);
    engine.RegisterScene(SceneNames::LEVEL_CLASSIC, BuildPlayScene);
    engine.RegisterScene(SceneNames::LOBBY, BuildLobbyScene);
    engine.RegisterScene(SceneNames::LEADERBOARD, BuildLeaderboardScene);
}

} // namespace game
