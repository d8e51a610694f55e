#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/ar/OptimizationManager.h"
#include "game/core/IntroSceneController.h"
#include "game/scenes/ARSystemObjects.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/services/CrashAnalyticsInitializer.h"
#include "game/services/FirstNetworkAdInitializer.h"
#include "game/services/SecondNetworkAdsInitializer.h"
#include "game/services/SocialSdkInitializer.h"

namespace game {

// The start scene: the services' start-up components live here, so they have started before the
// first ready check, event or score.
void BuildIntroScene(engine::Engine& engine) {
    engine.CreateObject("IntroSceneController").AddComponent<IntroSceneController>();
    // The splash while the services start.
    auto& canvas = engine.CreateObject("IntroCanvas");
    canvas.AddComponent<engine::Canvas>();
    auto& splash = panels::Child(engine, canvas, "Splash", {0, 0}, {1, 1});
    splash.AddComponent<engine::Image>().color = {0.1f, 0.11f, 0.17f, 1.0f};
    splash.AddComponent<engine::WidgetLook>().modal = true;
    panels::Logo(engine, splash, {0.05f, 0.45f}, {0.95f, 0.6f});
    engine.CreateObject("FirstNetworkAdInitializer").AddComponent<FirstNetworkAdInitializer>();
    engine.CreateObject("SecondNetworkAdsInitializer").AddComponent<SecondNetworkAdsInitializer>();
    engine.CreateObject("CrashAnalyticsInitializer").AddComponent<CrashAnalyticsInitializer>();
    engine.CreateObject("SocialSdkInitializer").AddComponent<SocialSdkInitializer>();
    engine.CreateObject("OptimizationManager").AddComponent<OptimizationManager>();
    // The persistent AR system starts here; later scenes' copies remove themselves.
    AddARSystemObjects(engine);
}

} // namespace game
