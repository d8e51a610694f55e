#include "engine/core/Engine.h"
#include "game/core/IntroSceneController.h"
#include "game/scenes/GameScenes.h"

namespace game {

// The start scene: the services' start-up components live here, so they have started before the
// first ready check, event or score.
void BuildIntroScene(engine::Engine& engine) {
    engine.CreateObject("IntroSceneController").AddComponent<IntroSceneController>();
}

} // namespace game
