/*
 * Adds the AR system objects to the play scene through AddARSystemObjects.
 */
#include "engine/core/Engine.h"
#include "game/scenes/ARSystemObjects.h"
#include "game/scenes/PlaySceneParts.h"

namespace game {

void AddPlayArRoots(engine::Engine& engine) {
    AddARSystemObjects(engine);
}

} // namespace game
