#pragma once
// A play scene for the single-player rounds, driven by engine frames: a memory preference store, the
// level table with a small test hoop per level, a thrower whose distance to the rim the test sets, the
// round panels as the play scene builds them, a stand-in for the countdown panel, and recording
// analytics and leaderboard services.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/hoop/Hoop.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/FreeStyleGamePlayController.h"
#include "game/modes/LevelDeterminer.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/services/AdSwitch.h"
#include "game/services/FirstNetworkRewardedVideoHandler.h"
#include "game/services/SecondNetworkRewardedVideoHandler.h"
#include "game/shot/Player.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/desktop/l10n/DesktopLocalization.h"
#include "platform/leaderboard/LeaderboardService.h"
#include "tests/core/PrefsTestStore.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace modes_test {

struct RecordingAnalytics : platform::AnalyticsService {
    struct Event {
        std::string name;
        platform::AnalyticsParameters parameters;
    };
    std::vector<Event> events;
    void SendEvent(const std::string& eventName, const platform::AnalyticsParameters& parameters) override {
        events.push_back({eventName, parameters});
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            n += e.name == name ? 1 : 0;
        return n;
    }
    const Event* Last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
};

/// Signed in; records every report and answers at once.
struct RecordingLeaderboard : platform::LeaderboardService {
    std::vector<std::pair<std::string, int64_t>> reports;
    void Authenticate(std::function<void(bool)> done) override { done(true); }
    bool IsAuthenticated() const override { return true; }
    std::string LocalUserName() const override { return "tester"; }
    void ReportScore(int64_t score, const std::string& id, std::function<void(bool)> done) override {
        reports.emplace_back(id, score);
        done(true);
    }
    void ShowLeaderboards() override {}
    void LoadTopEntries(const std::string&, int,
                        std::function<void(std::vector<platform::LeaderboardEntry>)> done) override {
        done({});
    }
};

/// A hoop model reduced to its play values.
inline engine::Template TestHoop(float windForce = 0.0f) {
    return {"TestHoop",
            [windForce](engine::GameObject& root) { root.AddComponent<game::Hoop>().windForce = windForce; }};
}

inline int32_t StoredInt(std::u16string_view key) {
    return game::PlayerPrefsHandler::GetInt_Encyrpted(key);
}
inline void StoreInt(std::u16string_view key, int32_t value) {
    game::PlayerPrefsHandler::SetInt_Encyrpted(key, value);
}

class RoundFixture : public ::testing::Test {
protected:
    using H = game::PlayerPrefsHandler;
    using Round = game::AdventureGamePlayController;

    RoundFixture() {
        engine::Log::SetStderr(false);
        game::GameStateTracker::Reset();
        game::AdSwitch = 0;
        Round::VIDEO_AD_SCORE_RATIO = Round::SQ1_VIDEO_PROBABILITY = Round::SQ2_VIDEO_PROBABILITY =
            Round::SQ3_VIDEO_PROBABILITY = 0.0f;
        game::FirstNetworkRewardedVideoHandler::ResetSubscription();
        engine.ProvideService<platform::Localization>(&localization);
        engine.ProvideService<platform::AnalyticsService>(&analytics);
        engine.ProvideService<platform::LeaderboardService>(&leaderboard);
        engine.ProvideService<platform::Device>(&device);
        // A player who has seen the one-time panels; tests that need them clear the flags.
        StoreInt(H::ADVENTURE_INTRO_SHOWN, 1);
        StoreInt(H::FREE_STYLE_INTRO_SHOWN, 1);
        StoreInt(H::WIND_INFO_SHOWN, 1);
        StoreInt(H::XP, 0);
        for (const auto& level : H::LevelKeyTable()) {
            if (!level.unlockKey.empty()) StoreInt(level.unlockKey, 0);
            StoreInt(level.starCountKey, 0);
        }

        auto& tableObject = engine.CreateObject("LevelDeterminer");
        table = &tableObject.AddComponent<game::LevelDeterminer>();
        for (int32_t level = 0; level < game::LevelDeterminer::LEVEL_COUNT; ++level)
            *table->HoopOf(game::LevelNames(level)) = TestHoop();
        player = &engine.CreateObject("Player").AddComponent<game::Player>();
        countdown = &engine.CreateObject(Round::COUNT_DOWN_TIMER_PANEL);
        countdown->SetActive(false);
    }
    ~RoundFixture() override {
        game::GameStateTracker::Reset();
        engine::Log::SetStderr(true);
    }

    /// Puts the level's hoop in the scene, builds the Adventure panels and shows the play panel; the
    /// round starts in the next frame and waits for the countdown.
    Round& StartAdventure(float windForce = 0.0f) {
        game::GameStateTracker::gameMode = game::GameMode::Adventure;
        if (!game::GameStateTracker::levelData) table->LoadLevel_Classic();
        ShowPlayPanel(game::AddPlayAdventurePanels, game::ADVENTURE_GAME_PLAY_PANEL, windForce);
        return *engine.FindObjectOfType<Round>();
    }
    /// The same for Free Style on the first Classic level; the round starts in the next frame.
    game::FreeStyleGamePlayController& StartFreeStyle(float windForce = 0.0f) {
        game::GameStateTracker::gameMode = game::GameMode::FreeStyle;
        table->LoadLevel_Classic();
        ShowPlayPanel(game::AddPlayFreeStylePanels, game::FREE_STYLE_GAME_PLAY_PANEL, windForce);
        return *engine.FindObjectOfType<game::FreeStyleGamePlayController>();
    }
    /// What the countdown does when it ends.
    void FinishCountdown() {
        countdown->SetActive(false);
        player->isPaused = false;
    }
    /// Runs frames until the clock shows at most seconds left.
    void RunClockTo(const Round& round, float seconds) {
        ASSERT_TRUE(engine.RunUntil([&] { return round.timeLeft <= seconds; }, 100000));
    }
    bool Shown(const char* name) const {
        auto* o = engine.Find(name, true);
        return o && o->activeInHierarchy();
    }

    /// A hoop in the scene and the mode's panels, the thrower set up 10 units from the rim, the play
    /// panel shown and one frame run.
    void ShowPlayPanel(void (*addPanels)(engine::Engine&), const char* playPanel, float windForce) {
        engine.Instantiate(TestHoop(windForce));
        addPanels(engine);
        player->isPlayerSetupComplete = true;
        player->distanceFromRim = 10.0f;
        engine.Find(playPanel, true)->SetActive(true);
        engine.Step(engine.fixedFrameTime);
    }

    // The services outlive the engine, whose objects may still use them while they are destroyed.
    ActivePrefStore prefs;
    platform::DesktopLocalization localization{"en"};
    RecordingAnalytics analytics;
    RecordingLeaderboard leaderboard;
    test_support::RecordingDevice device;
    engine::Engine engine;
    game::LevelDeterminer* table = nullptr;
    game::Player* player = nullptr;
    engine::GameObject* countdown = nullptr;
};

} // namespace modes_test
