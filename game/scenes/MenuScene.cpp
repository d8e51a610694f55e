#include "engine/core/Engine.h"
#include "game/scenes/GameScenes.h"

namespace game {

void BuildMenuScene(engine::Engine& engine) {
    engine.CreateObject("MenuCanvas");
}

} // namespace game
