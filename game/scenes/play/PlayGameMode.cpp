/*
 * Creates the multiplayer kit, switched off, and the controller that holds a pointer to it.
 * AddPlayCloudAnchors later finds the kit by name and adds its own objects there.
 */
#include "engine/core/Engine.h"
#include "game/core/SceneGameModeController.h"
#include "game/multiplayer/LeavingPlayerWatch.h"
#include "game/scenes/PlaySceneParts.h"

namespace game {

void AddPlayGameModeController(engine::Engine& engine) {
    engine.Build([&] {
        auto& kit = engine.CreateObject(MULTI_PLAYER_KIT);
        engine.CreateObject("LeavingPlayerWatch", &kit).AddComponent<LeavingPlayerWatch>();
        kit.SetActive(false);
        engine.CreateObject("SceneGameModeController")
            .AddComponent<SceneGameModeController>()
            .multiPlayerKit = &kit;
    });
}

} // namespace game
