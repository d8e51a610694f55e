#include "engine/core/Engine.h"
#include "game/core/PlayerPrefsInitializer.h"
#include "game/scenes/GameScenes.h"

namespace game {

void BuildMenuScene(engine::Engine& engine) {
    auto& canvas = engine.CreateObject("MenuCanvas");
    auto& welcome = engine.CreateObject("WelcomeMessage", &canvas);
    welcome.SetActive(false);
    // Created with the menu so its first-start table is written before anything reads progress.
    auto& initializer = engine.CreateObject("PlayerPrefsInitializer").AddComponent<PlayerPrefsInitializer>();
    initializer.welcomeMessage = &welcome;
}

} // namespace game
