#pragma once
// The game's own scenes on a test bench: the simulated AR room (quick to find planes), a device and an
// analytics service that record what they are asked, the English texts and a memory preference store.
// Helpers press buttons as a finger does: at the centre of the named button's box on screen.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Widgets.h"
#include "game/ar/OptimizationManager.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/SceneNames.h"
#include "game/scenes/GameScenes.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/desktop/l10n/DesktopLocalization.h"
#include "platform/device/Device.h"
#include "tests/support/QuickARSettings.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/ScreenTaps.h"

#include <memory>
#include <string>
#include <vector>

namespace menus_test {

using test_support::RecordingDevice;

struct RecordingAnalytics : platform::AnalyticsService {
    std::vector<std::string> events;
    void SendEvent(const std::string& name, const platform::AnalyticsParameters&) override {
        events.push_back(name);
    }
};

class MenuTestGame {
public:
    using H = game::PlayerPrefsHandler;

    std::shared_ptr<engine::MemoryPrefStore> prefs;
    platform::SimulatedCloudAnchorStore cloud;
    engine::Engine engine;
    platform::SimulatedARTrackingService& ar;
    RecordingDevice device;
    RecordingAnalytics analytics;
    platform::DesktopLocalization localization{"en"};

    /// prefs: a store that survives this game, for a second launch; a fresh one by default.
    explicit MenuTestGame(engine::RuntimePlatform platform = engine::RuntimePlatform::Android,
                          std::shared_ptr<engine::MemoryPrefStore> store = nullptr)
        : prefs(store ? store : std::make_shared<engine::MemoryPrefStore>()),
          ar(platform::ProvideSimulatedARTracking(engine, test_support::QuickARSettings(0.5), nullptr,
                                                  &cloud)) {
        engine::Log::SetStderr(false);
        engine::PlayerPrefs::SetStore(prefs);
        engine::Application::platform = platform;
        game::GameStateTracker::Reset();
        engine.ProvideService<platform::Device>(&device);
        engine.ProvideService<platform::AnalyticsService>(&analytics);
        engine.ProvideService<platform::Localization>(&localization);
        game::RegisterGameScenes(engine);
    }
    ~MenuTestGame() {
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Application::platform = engine::RuntimePlatform::Android;
        game::GameStateTracker::Reset();
        game::OptimizationManager::isOptimized = false;
        engine::Log::SetStderr(true);
    }
    MenuTestGame(const MenuTestGame&) = delete;
    MenuTestGame& operator=(const MenuTestGame&) = delete;

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(engine.fixedFrameTime);
    }
    void Seconds(double seconds) { Frames(int(seconds / engine.fixedFrameTime + 0.5)); }

    /// Launches at the start scene and runs until the main menu has started.
    bool StartMenu() {
        engine.LoadSceneNow(game::SceneNames::INTRO);
        const bool atMenu =
            engine.RunUntil([&] { return engine.activeSceneName() == game::SceneNames::MENU; }, 120);
        Frames(1);
        return atMenu;
    }

    bool Active(const std::string& name) const { return engine.Find(name) != nullptr; }
    /// Taps the active button of that name (down, a frame, up, a frame); fails saying why when there
    /// is none or something else takes the tap at its centre.
    testing::AssertionResult Press(const std::string& name) { return test_support::TapNamed(engine, name); }
    /// The same for a button below an active panel.
    testing::AssertionResult PressIn(const std::string& panel, const std::string& button) {
        return test_support::TapNamed(engine, button, panel);
    }
    int32_t StoredInt(std::u16string_view key) const { return H::GetInt_Encyrpted(key); }
};

} // namespace menus_test
