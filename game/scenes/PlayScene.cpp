#include "engine/core/Engine.h"
#include "game/scenes/GameScenes.h"

namespace game {

void BuildPlayScene(engine::Engine& engine) {
    engine.CreateObject("PlayCanvas");
}

void BuildLobbyScene(engine::Engine& engine) {
    engine.CreateObject("LobbyCanvas");
}

void BuildLeaderboardScene(engine::Engine& engine) {
    engine.CreateObject("LeaderboardCanvas");
}

} // namespace game
