/*
 * Tests how the game moves between scenes: the order of levels, loading a scene locally or for the
 * whole session, the timed hand-over from intro to menu, and the multiplayer set-up of a play
 * scene. Real engines run the scenes, while a fake network session stands in for the other phones
 * and records what it is asked to do.
 */
#include "engine/core/Engine.h"
#include "game/core/GameStateTracker.h"
#include "game/core/IntroSceneController.h"
#include "game/core/LevelLoader.h"
#include "game/core/SceneGameModeController.h"
#include "platform/net/NetworkSession.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Scene loads are recorded and nothing else happens, so the local engine's active scene stays as
// it was when the host path is taken. running and server are independent, which lets a case be
// server while no session runs.
struct FakeSession : platform::NetworkSession {
    bool running = false;
    bool server = false;
    std::vector<std::string> loadedEverywhere;
    int shutdowns = 0;
    bool IsRunning() const override { return running; }
    bool IsServer() const override { return server; }
    void LoadSceneOnAllPhones(const std::string& name) override { loadedEverywhere.push_back(name); }
    void Shutdown() override {
        ++shutdowns;
        running = false;
    }
};

void RegisterEmptyScenes(engine::Engine& e) {
    for (const char* name : {"Intro", "Menu", "LEVEL_CLASSIC", "Lobby", "Leaderboard"})
        e.RegisterScene(name, [](engine::Engine&) {});
}

} // namespace

TEST(SceneFlow, NextLevelFollowsPlayOrder) {
    struct Case {
        const char* current;
        const char* next;
    };
    // Within a theme the order is plain, SENIOR, TORVEL, then the next theme's plain level. The
    // last level gives NO_LEVEL, and so does a name that differs in case or by a trailing space,
    // since names must match exactly.
    const Case cases[] = {
        {"LEVEL_CLASSIC", "LEVEL_CLASSIC_SENIOR"},
        {"LEVEL_CLASSIC_TORVEL", "LEVEL_FOREST"},
        {"LEVEL_WINTER_TORVEL", "LEVEL_HALLOWEEN"},
        {"LEVEL_BEACH_SENIOR", "LEVEL_BEACH_TORVEL"},
        {"LEVEL_BEACH_TORVEL", "NO_LEVEL"},
        {"level_classic", "NO_LEVEL"},
        {"", "NO_LEVEL"},
        {"LEVEL_CLASSIC ", "NO_LEVEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(game::LevelLoader::GetNextLevelName(c.current), c.next);
    }
}

TEST(SceneFlow, LoadSceneGoesToEveryPhoneOnlyWhenHosting) {
    struct Case {
        const char* name;
        bool provideSession, running, server;
        bool loadsEverywhere;
    };
    const Case cases[] = {
        {"no session service", false, false, false, false},
        {"session not running", true, false, true, false},
        {"client", true, true, false, false},
        {"host", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        RegisterEmptyScenes(e);
        FakeSession session;
        session.running = c.running;
        session.server = c.server;
        if (c.provideSession) e.ProvideService<platform::NetworkSession>(&session);
        e.LoadSceneNow("LEVEL_CLASSIC");
        game::LevelLoader(e).LoadMainMenu();
        // LoadScene switches at the end of a frame, so a step has to pass before the active scene
        // is read.
        e.Step(0.02f);
        EXPECT_EQ(session.loadedEverywhere.size(), c.loadsEverywhere ? 1u : 0u);
        EXPECT_EQ(e.activeSceneName(), c.loadsEverywhere ? "LEVEL_CLASSIC" : "Menu");
    }
}

TEST(SceneFlow, IntroHandsOverToTheMenuAfterHalfASecond) {
    engine::Engine e;
    e.RegisterScene("Intro", [](engine::Engine& en) {
        en.CreateObject("IntroSceneController").AddComponent<game::IntroSceneController>();
    });
    e.RegisterScene("Menu", [](engine::Engine&) {});
    e.LoadSceneNow("Intro");
    // With frames of 0.1 s the first run stops at 0.4 s and the second at 0.6 s, one on each side
    // of the hand-over.
    e.fixedFrameTime = 0.1f;
    e.Run(0.4);
    EXPECT_EQ(e.activeSceneName(), "Intro");
    // The half second counts from the scene's first frame, when Start runs.
    e.Run(0.2);
    EXPECT_EQ(e.activeSceneName(), "Menu");
    EXPECT_EQ(e.activeSceneIndex(), 1);
}

TEST(SceneFlow, PlaySceneSwitchesMultiplayerKitOnOrShutsALeftoverSessionDown) {
    struct Case {
        GameMode mode;
        bool sessionRunning;
        bool kitActive;
        int shutdowns;
    };
    // A multiplayer mode keeps its session. Another mode ends a running one with a single Shutdown
    // call, and makes no call when none is running.
    const Case cases[] = {
        {GameMode::Server, true, true, 0},
        {GameMode::Client, true, true, 0},
        {GameMode::FreeStyle, true, false, 1},
        {GameMode::Adventure, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // The tracker's state is static and would carry the previous case's mode over. The reset
        // after the loop does the same for later tests.
        GameStateTracker::Reset();
        GameStateTracker::gameMode = c.mode;
        engine::Engine e;
        FakeSession session;
        session.running = c.sessionRunning;
        e.ProvideService<platform::NetworkSession>(&session);
        engine::GameObject* kit = nullptr;
        e.Build([&] {
            kit = &e.CreateObject("MultiPlayerKit");
            kit->SetActive(false);
            e.CreateObject("SceneGameModeController")
                .AddComponent<game::SceneGameModeController>()
                .multiPlayerKit = kit;
        });
        // Build runs Awake and OnEnable but leaves Start to the first frame. None is stepped here,
        // so the controller must have switched the kit and ended the session in those early hooks.
        EXPECT_EQ(kit->activeSelf(), c.kitActive);
        EXPECT_EQ(session.shutdowns, c.shutdowns);
    }
    GameStateTracker::Reset();
}
