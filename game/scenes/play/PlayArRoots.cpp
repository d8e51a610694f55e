#include "engine/core/Engine.h"
#include "game/ar/ARRootTemplates.h"
#include "game/scenes/PlaySceneParts.h"

namespace game {

void AddPlayArRoots(engine::Engine& engine) {
    engine.Instantiate(ARCoreRootTemplate());
    engine.Instantiate(ARKitRootTemplate());
}

} // namespace game
