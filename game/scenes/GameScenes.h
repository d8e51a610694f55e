#pragma once
// The scene builders of the game, registered in build-index order.
namespace engine {
class Engine;
}

namespace game {

void RegisterGameScenes(engine::Engine& engine);

void BuildIntroScene(engine::Engine& engine);
void BuildMenuScene(engine::Engine& engine);
void BuildPlayScene(engine::Engine& engine);
void BuildLobbyScene(engine::Engine& engine);
void BuildLeaderboardScene(engine::Engine& engine);

} // namespace game
