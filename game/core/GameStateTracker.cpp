/*
 * Puts the static game fields back to their starting values and releases this reference to the
 * level record.
 */
#include "game/core/GameStateTracker.h"

namespace game {

void GameStateTracker::Reset() {
    gameState = GameState::Navigating;
    gameMode = GameMode::Adventure;
    sceneSize = SceneSizes::Outdoor;
    levelData.reset();
}

} // namespace game
