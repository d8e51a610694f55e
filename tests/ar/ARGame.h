#pragma once
// A game with the simulated AR service and the desktop device, a memory preference store, and a scene
// "First" and a scene "Later" that both hold the AR system, as the intro and the menu do.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ar/OptimizationManager.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/scenes/ARSystemObjects.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/desktop/device/DesktopDevice.h"
#include "tests/ar/ARTestPoses.h"
#include "tests/support/QuickARSettings.h"

#include <functional>
#include <memory>

struct ARGame {
    std::shared_ptr<engine::MemoryPrefStore> prefs = std::make_shared<engine::MemoryPrefStore>();
    platform::SimulatedCloudAnchorStore cloud;
    engine::Engine engine;
    platform::SimulatedARTrackingService& ar;
    platform::DesktopDevice& device;

    /// extraScene builds the rest of the scene "Later" after its AR system.
    explicit ARGame(engine::RuntimePlatform platform = engine::RuntimePlatform::Android,
                    std::function<void(engine::Engine&)> extraScene = {},
                    platform::SimulatedARSettings settings = test_support::QuickARSettings(1.0))
        : ar(platform::ProvideSimulatedARTracking(engine, settings, nullptr, &cloud)),
          device(platform::ProvideDesktopDevice(engine)) {
        engine::PlayerPrefs::SetStore(prefs);
        engine::Application::platform = platform;
        engine.RegisterScene("First", [](engine::Engine& e) { game::AddARSystemObjects(e); });
        engine.RegisterScene("Later", [extraScene](engine::Engine& e) {
            game::AddARSystemObjects(e);
            if (extraScene) extraScene(e);
        });
    }
    ~ARGame() {
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Application::platform = engine::RuntimePlatform::Android;
        game::GameStateTracker::Reset();
        game::OptimizationManager::isOptimized = false;
    }

    /// A returning player who closed the welcome message long ago.
    void MarkWelcomeClosed() {
        game::PlayerPrefsHandler::SetInt_Encyrpted(game::PlayerPrefsHandler::HAS_PLAYED, 1);
        game::PlayerPrefsHandler::SetInt_Encyrpted(game::PlayerPrefsHandler::WELCOME_MESSAGE_SHOWN, 1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(engine.fixedFrameTime);
    }
    void Seconds(double seconds) { Frames(int(seconds / engine.fixedFrameTime + 0.5)); }
};
