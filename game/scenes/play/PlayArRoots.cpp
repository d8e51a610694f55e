#include "engine/core/Engine.h"
#include "game/ar/ARRootTemplates.h"
#include "game/scenes/PlaySceneParts.h"

namespace game {

void AddPlayArRoots(PlaySceneContext& scene) {
    scene.engine.Instantiate(ARCoreRootTemplate());
    scene.engine.Instantiate(ARKitRootTemplate());
}

} // namespace game
