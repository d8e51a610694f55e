// The scene-size choice with its message to the other phones, the play scene's launch, and the grow
// animation of a new hoop.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Visuals.h"
#include "game/ar/ScaleSceneSender.h"
#include "game/ar/ScaledSceneLauncher.h"
#include "game/core/GameStateTracker.h"
#include "game/core/SceneNames.h"
#include "game/hoop/HoopOrigin.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace game;

namespace {

struct RecordingSender : ScaleSceneSender {
    std::vector<SceneSizeState> sent;
    void SendScaleScene(SceneSizeState sceneSize) override { sent.push_back(sceneSize); }
};

// Declared first in each case, so it is destroyed last: the static tracker is reset after the
// engine is gone, and also when a failed ASSERT leaves the test early.
struct TrackerReset {
    ~TrackerReset() { GameStateTracker::Reset(); }
};

TEST(ScaledSceneLauncher, ASizeButtonSetsTheScaleAndOnlyTheHostTellsTheOthers) {
    struct Case {
        const char* name;
        void (ScaledSceneLauncher::*button)();
        GameMode mode;
        bool senderProvided;
        float expectedSize;
        std::optional<SceneSizeState> sent;
    };
    const std::vector<Case> cases = {
        {"table, Adventure", &ScaledSceneLauncher::SetSizeTable, GameMode::Adventure, true, 0.12f,
         std::nullopt},
        {"floor, hosting", &ScaledSceneLauncher::SetSizeFloor, GameMode::Server, true, 0.5f,
         SceneSizeState::Floor},
        {"outdoor, hosting", &ScaledSceneLauncher::SetSizeOutdoor, GameMode::Server, true, 0.9f,
         SceneSizeState::OutDoor},
        {"table, joining", &ScaledSceneLauncher::SetSizeTable, GameMode::Client, true, 0.12f, std::nullopt},
        {"floor, hosting without a session", &ScaledSceneLauncher::SetSizeFloor, GameMode::Server, false,
         0.5f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackerReset reset;
        engine::LogCapture log;
        engine::Engine engine;
        RecordingSender sender;
        if (c.senderProvided) engine.ProvideService<ScaleSceneSender>(&sender);
        GameStateTracker::gameMode = c.mode;
        // No button is expected to set -1, so a match with the expected size proves that the
        // button wrote it.
        GameStateTracker::sceneSize = -1.0f;
        auto& launcher = engine.CreateObject("SizePanel").AddComponent<ScaledSceneLauncher>();
        (launcher.*c.button)();
        EXPECT_EQ(GameStateTracker::sceneSize, c.expectedSize);
        EXPECT_EQ(sender.sent.size(), c.sent ? 1u : 0u);
        // EXPECT lets the test go on after a wrong count, so reading the first entry needs its own
        // check for an empty list.
        if (c.sent && !sender.sent.empty()) {
            EXPECT_EQ(sender.sent[0], *c.sent);
        }
        // The comparison binds before && and && before ?:, so one message is expected for a host
        // without a sender and none in the other cases.
        EXPECT_EQ(log.Count("ScaleScene not sent"), c.mode == GameMode::Server && !c.senderProvided ? 1 : 0);
    }
}

TEST(ScaledSceneLauncher, LoadTheSceneHidesThePanelShowsTheLoadingScreenAndLoadsThePlayScene) {
    TrackerReset reset;
    engine::Engine engine;
    // The loading screen starts hidden, so finding it active later proves that LoadTheScene
    // switched it on.
    engine.RegisterScene("Menu", [](engine::Engine& e) {
        auto& loading = e.CreateObject("LoadingScreen");
        loading.SetActive(false);
        e.CreateObject("SizePanel").AddComponent<ScaledSceneLauncher>().loadingScreen = &loading;
    });
    engine.RegisterScene(SceneNames::LEVEL_CLASSIC, [](engine::Engine&) {});
    engine.LoadSceneNow("Menu");
    auto* launcher = engine.FindObjectOfType<ScaledSceneLauncher>();
    ASSERT_NE(launcher, nullptr);
    launcher->LoadTheScene();
    EXPECT_FALSE(launcher->gameObject().activeSelf());
    EXPECT_TRUE(engine.Find("LoadingScreen")->activeSelf());
    // The panel and the loading screen are checked before this step, while the menu's objects
    // still exist; the play scene has to be active after it.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(engine.activeSceneName(), SceneNames::LEVEL_CLASSIC);
}

TEST(HoopOrigin, TheHoopGrowsUpwardsAndEndsExactlyAtTheSceneSize) {
    struct Case {
        float sceneSize;
        float frameSeconds;
    };
    // One second of growing takes about 60 frames at 1/60 and about 34 at 0.03, and far fewer at
    // 1/7, so the exact end size is tested with fine and coarse steps.
    for (const Case& c : {Case{0.12f, 1.0f / 60.0f}, Case{0.5f, 1.0f / 7.0f}, Case{0.9f, 0.03f}}) {
        SCOPED_TRACE(c.sceneSize);
        TrackerReset reset;
        engine::Engine engine;
        GameStateTracker::sceneSize = c.sceneSize;
        auto& hoop = engine.CreateObject("Hoop");
        // The component sits on this child, yet the scale it animates is that of the parent hoop.
        auto& origin = engine.CreateObject("HoopOrigin", &hoop);
        auto& sound = origin.AddComponent<engine::AudioSource>();
        sound.clip = engine::MakeClip("hoop appears");
        auto& particles = engine.CreateObject("NextLevelParticle", &origin);
        auto& burst = particles.AddComponent<engine::ParticleSystem>();
        // Only the burst is handed to the component; the sparkle has to start through being its
        // child.
        auto& sparkle = engine.CreateObject("Sparkle", &particles).AddComponent<engine::ParticleSystem>();
        auto& component = origin.AddComponent<HoopOrigin>();
        component.NextLevelParticle = &burst;

        component.startHoopWithAnimation();
        EXPECT_TRUE(sound.isPlaying());
        EXPECT_EQ(burst.playCount(), 1);
        EXPECT_EQ(sparkle.playCount(), 1);
        int frames = 0;
        // Ends on exact equality, so a size that is merely close keeps the loop going until the
        // limit of 200 frames, and the check after the loop then fails.
        while (hoop.transform().localScale != glm::vec3(c.sceneSize) && frames < 200) {
            const glm::vec3 scale = hoop.transform().localScale;
            EXPECT_EQ(scale.x, c.sceneSize);
            EXPECT_EQ(scale.z, c.sceneSize);
            EXPECT_LT(scale.y, c.sceneSize);
            engine.Step(c.frameSeconds);
            ++frames;
        }
        EXPECT_EQ(hoop.transform().localScale, glm::vec3(c.sceneSize));
        // About one second of growing (a long frame counts as the engine's longest step).
        const float step = std::min(c.frameSeconds, engine.time().maximumDeltaTime);
        // The engine is new in each case and takes no step before the animation, so its time is
        // the animation's length. Three steps of slack are 0.05 seconds at 1/60 and 0.09 at 0.03.
        EXPECT_NEAR(engine.time().time, 1.0, 3.0 * step);
    }
}

} // namespace
