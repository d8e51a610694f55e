#include "engine/core/Engine.h"
#include "game/core/SceneGameModeController.h"
#include "game/scenes/PlaySceneParts.h"

namespace game {

void AddPlayGameModeController(engine::Engine& engine) {
    engine.Build([&] {
        auto& kit = engine.CreateObject(MULTI_PLAYER_KIT);
        kit.SetActive(false);
        engine.CreateObject("SceneGameModeController")
            .AddComponent<SceneGameModeController>()
            .multiPlayerKit = &kit;
    });
}

} // namespace game
