#include "engine/core/Engine.h"
#include "game/core/PlayerPrefsInitializer.h"
#include "game/scenes/ARSystemObjects.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelTableObjects.h"
#include "game/services/LeaderboardServiceHandler.h"
#include "game/services/RateUsController.h"
#include "game/services/RateUsPanel.h"

namespace game {

void BuildMenuScene(engine::Engine& engine) {
    auto& canvas = engine.CreateObject("MenuCanvas");
    auto& welcome = engine.CreateObject("WelcomeMessage", &canvas);
    welcome.SetActive(false);
    // Created with the menu so its first-start table is written before anything reads progress.
    auto& initializer = engine.CreateObject("PlayerPrefsInitializer").AddComponent<PlayerPrefsInitializer>();
    initializer.welcomeMessage = &welcome;
    AddLevelDeterminer(engine);
    AddRemoteGameDataUpdater(engine);
    // Here rather than in the intro: the first-start table would overwrite the signed-in player name.
    engine.CreateObject("LeaderboardServiceHandler").AddComponent<LeaderboardServiceHandler>();
    auto& rateUs = engine.CreateObject("RateUsController").AddComponent<RateUsController>();
    RateUsPanel::Build(engine, canvas, rateUs);
    // The welcome message's close button selects the AR platform through the persistent selector.
    AddARSystemObjects(engine);
}

} // namespace game
