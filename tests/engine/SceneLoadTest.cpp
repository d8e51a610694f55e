/*
 * Drives one engine through a fixed series of scene loads and compares the exact order of events
 * after each step. The scene builders create components that write to a shared log; the persistent
 * probe and the plain listener also note the load signal. Each stage clears the log, acts, and
 * then checks the log, the active scene and the one surviving probe. The stages share the engine
 * and build on each other, so their order matters.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "tests/engine/RecordingComponent.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::AddRecorded;
using enginetest::EventLog;
using enginetest::RecordingComponent;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Notes every scene load it hears, from its Awake on.
class LoadListener : public RecordingComponent {
public:
    using RecordingComponent::RecordingComponent;

    void Awake() override {
        RecordingComponent::Awake();
        Listen();
    }

protected:
    void Listen() {
        loaded_ = engine().sceneLoaded.Connect([this](int index, const std::string& name) {
            Note("loaded " + std::to_string(index) + " " + name);
        });
    }

private:
    Connection loaded_;
};

// Keeps its first instance across scene loads and destroys later copies, the way the game's
// persistent managers (music, AR roots, level table) do; the first one hears every scene load.
class MusicProbe : public LoadListener {
public:
    using LoadListener::LoadListener;

    // A later copy returns before Listen, so it has no connection and never notes a load: the log
    // has music2:Awake but no music2:loaded.
    void Awake() override {
        RecordingComponent::Awake();
        if (MakeThisSingleton()) return;
        Listen();
    }

private:
    // Returns true for a copy that has asked for its own destruction, false for the instance that
    // stays. The search also finds the caller, so the first probe counts 1 and is kept, and the
    // next counts 2 and goes.
    bool MakeThisSingleton() {
        // Inactive instances count too: a persistent root may be switched off.
        if (engine().FindObjectsOfType<MusicProbe>(true).size() < 2) {
            engine().DontDestroyOnLoad(gameObject());
            return false;
        }
        // Destroy is deferred: the copy still gets its OnEnable and lives through the load notice
        // before it is removed.
        engine().Destroy(&gameObject());
        return true;
    }
};

Task NoteAfterOneSecond(RecordingComponent& r) {
    co_await WaitSeconds{1.0};
    r.Note("task ran");
}

struct Scenes {
    EventLog log;
    int musicCopies = 0;

    // The scene builders capture this, so the Scenes object must stay in place while the engine
    // can still build a scene. Registration order gives the indices the log expects, 0 for Intro
    // and 1 for Menu.
    void Register(Engine& e) {
        // Each build makes a newly numbered probe, so the log tells the copies apart: music1 at
        // launch, music2 and music3 with Menu, music4 with the second Intro.
        auto addMusic = [this](Engine& s) {
            auto& m = s.CreateObject("Music").AddComponent<MusicProbe>(
                log, "music" + std::to_string(++musicCopies));
            m.recordFrameHooks = false;
        };
        // addMusic is captured by value because the local lambda ends with Register, before a
        // scene is built.
        e.RegisterScene("Intro", [this, addMusic](Engine& s) {
            addMusic(s);
            auto& splash = AddRecorded(s, log, "splash");
            AddRecorded(s, log, "logo", &splash.gameObject()).recordFrameHooks = false;
            splash.recordFrameHooks = false;
            // Both are due one second after Start, but Menu replaces this scene on the next frame,
            // so neither note may appear.
            splash.onStart = [](RecordingComponent& r) {
                r.StartTask(NoteAfterOneSecond(r));
                r.Invoke([&r] { r.Note("invoke ran"); }, 1.0);
            };
            s.CreateObject("listener").AddComponent<LoadListener>(log, "listener").recordFrameHooks = false;
        });
        e.RegisterScene("Menu", [this, addMusic](Engine& s) {
            addMusic(s);
            AddRecorded(s, log, "menu").recordFrameHooks = false;
        });
        e.RegisterScene("Play", [this](Engine& s) { AddRecorded(s, log, "play").recordFrameHooks = false; });
    }
};

} // namespace

TEST(SceneLoad, PersistentObjectsKeepTheirFirstInstanceAndHearEachLoad) {
    Scenes scenes;
    Engine e;
    scenes.Register(e);
    LogCapture capture;
    Ref<MusicProbe> first;
    struct Stage {
        const char* name;
        std::function<void()> act;
        EventLog expected;
        const char* activeScene;
    };
    const EventLog introBuilt = {"splash:Awake",  "splash:OnEnable", "logo:Awake",
                                 "logo:OnEnable", "listener:Awake",  "listener:OnEnable"};
    // The listener is gone before the next scene is announced.
    const EventLog introGone = {"logo:OnDisable",   "logo:OnDestroy",     "splash:OnDisable",
                                "splash:OnDestroy", "listener:OnDisable", "listener:OnDestroy"};
    const EventLog introHeard = {"music1:loaded 0 Intro", "listener:loaded 0 Intro"};
    auto join = [](std::initializer_list<EventLog> parts) {
        EventLog out;
        for (const EventLog& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    auto copyDestroyed = [](const char* label) {
        const std::string l = label;
        return EventLog{l + ":Awake", l + ":OnEnable"};
    };
    auto copyGone = [](const char* label) {
        const std::string l = label;
        return EventLog{l + ":OnDisable", l + ":OnDestroy"};
    };
    const Stage stages[] = {
        {"launch",
         [&] {
             EXPECT_TRUE(e.LoadSceneNow("Intro"));
             first = e.FindObjectOfType<MusicProbe>();
         },
         join({{"music1:Awake", "music1:OnEnable"}, introBuilt, introHeard}), "Intro"},
        {"first frame",
         [&] { e.Step(kFrame); },
         {"music1:Start", "splash:Start", "logo:Start", "listener:Start"},
         "Intro"},
        {"load requested", [&] { EXPECT_TRUE(e.LoadScene("Menu")); }, {}, "Intro"},
        {"the load at the end of the frame", [&] { e.Step(kFrame); },
         join({introGone,
               copyDestroyed("music2"),
               {"menu:Awake", "menu:OnEnable", "music1:loaded 1 Menu"},
               copyGone("music2")}),
         "Menu"},
        {"the unloaded scene's task and delayed call never run", [&] { e.Run(1.5); }, {"menu:Start"}, "Menu"},
        {"the last of several requests wins",
         [&] {
             // Menu is already active, yet it is torn down and built again. Play leaves no event,
             // and the refused name doesn't displace the pending Menu.
             EXPECT_TRUE(e.LoadScene("Play"));
             EXPECT_TRUE(e.LoadScene("Menu"));
             EXPECT_FALSE(e.LoadScene("Nope"));
             e.Step(kFrame);
         },
         join({{"menu:OnDisable", "menu:OnDestroy"},
               copyDestroyed("music3"),
               {"menu:Awake", "menu:OnEnable", "music1:loaded 1 Menu"},
               copyGone("music3")}),
         "Menu"},
        {"an immediate load replaces a pending one",
         [&] {
             // The step after the immediate load shows that Play is dropped, not merely delayed.
             EXPECT_TRUE(e.LoadScene("Play"));
             EXPECT_TRUE(e.LoadSceneNow("Intro"));
             e.Step(kFrame);
         },
         join({{"menu:OnDisable", "menu:OnDestroy"},
               copyDestroyed("music4"),
               introBuilt,
               introHeard,
               copyGone("music4"),
               {"splash:Start", "logo:Start", "listener:Start"}}),
         "Intro"},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        scenes.log.clear();
        s.act();
        EXPECT_EQ(scenes.log, s.expected);
        EXPECT_EQ(e.activeSceneName(), s.activeScene);
        EXPECT_EQ(e.activeSceneIndex(), e.SceneIndex(s.activeScene));
        // Stops the test if the first probe is gone, since the next check and the later stages
        // rely on it.
        ASSERT_TRUE(first);
        EXPECT_EQ(e.FindObjectsOfType<MusicProbe>(true), std::vector<MusicProbe*>{first.get()});
    }
    EXPECT_TRUE(capture.Contains("Scene 'Nope' couldn't be loaded: it is not registered"));
}
