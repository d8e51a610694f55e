#include "game/core/GameStateTracker.h"

void GameStateTracker::Reset() {
    gameState = GameState::Navigating;
    gameMode = GameMode::Adventure;
    sceneSize = SceneSizes::Outdoor;
    levelData.reset();
}
