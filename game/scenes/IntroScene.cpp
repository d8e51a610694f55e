#include "engine/core/Engine.h"
#include "game/ar/OptimizationManager.h"
#include "game/core/IntroSceneController.h"
#include "game/scenes/ARSystemObjects.h"
#include "game/scenes/GameScenes.h"
#include "game/services/CrashAnalyticsInitializer.h"
#include "game/services/FirstNetworkAdInitializer.h"
#include "game/services/SecondNetworkAdsInitializer.h"
#include "game/services/SocialSdkInitializer.h"

namespace game {

// The start scene: the services' start-up components live here, so they have started before the
// first ready check, event or score.
void BuildIntroScene(engine::Engine& engine) {
    engine.CreateObject("IntroSceneController").AddComponent<IntroSceneController>();
    engine.CreateObject("FirstNetworkAdInitializer").AddComponent<FirstNetworkAdInitializer>();
    engine.CreateObject("SecondNetworkAdsInitializer").AddComponent<SecondNetworkAdsInitializer>();
    engine.CreateObject("CrashAnalyticsInitializer").AddComponent<CrashAnalyticsInitializer>();
    engine.CreateObject("SocialSdkInitializer").AddComponent<SocialSdkInitializer>();
    engine.CreateObject("OptimizationManager").AddComponent<OptimizationManager>();
    // The persistent AR system starts here; later scenes' copies remove themselves.
    AddARSystemObjects(engine);
}

} // namespace game
