/*
 * Puts the AR objects into the scene: both platform roots come from templates, and their root
 * components are passed to the selector by pointer within one engine build, so changing this order
 * would leave the selector's two references without objects to point at.
 */
#include "game/scenes/ARSystemObjects.h"

#include "engine/core/Engine.h"
#include "game/ar/ARCoreRoot.h"
#include "game/ar/ARKitRoot.h"
#include "game/ar/ARLifeCycleController.h"
#include "game/ar/ARRootTemplates.h"
#include "game/ar/ARSystemSelector.h"

namespace game {

void AddARSystemObjects(engine::Engine& engine) {
    // One build: the selector wakes with its references set, after the roots.
    engine.Build([&] {
        auto& arcore = engine.Instantiate(ARCoreRootTemplate());
        auto& arkit = engine.Instantiate(ARKitRootTemplate());
        auto& selector = engine.CreateObject("ARSystemSelector").AddComponent<ARSystemSelector>();
        selector.referencedARCoreRoot = arcore.GetComponent<ARCoreRoot>();
        selector.referencedARKitRoot = arkit.GetComponent<ARKitRoot>();
        engine.CreateObject("ARLifeCycleController").AddComponent<ARLifeCycleController>();
    });
}

} // namespace game
