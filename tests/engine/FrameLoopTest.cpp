/*
 * Pins down the engine's frame loop: how many fixed steps a frame time yields, in which order a
 * frame's phases run, where switched components rejoin, and that equal seeds give equal runs.
 * Small components record what they see inside their hooks, and the tests compare those records
 * with worked-out results after stepping the engine by chosen frame times.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/RecordingComponent.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace engine;
using enginetest::AddRecorded;
using enginetest::EventLog;
using enginetest::RecordingComponent;

namespace {

struct StepCounter : Component {
    int fixedSteps = 0;
    std::vector<float> fixedDeltas, frameDeltas;
    void FixedUpdate() override {
        // deltaTime depends on the hook that reads it: here it is the fixed step of 0.02 s, in
        // Update the clamped length of the frame.
        ++fixedSteps;
        fixedDeltas.push_back(engine().time().deltaTime);
    }
    void Update() override { frameDeltas.push_back(engine().time().deltaTime); }
};

// The wait and the text are taken by value because the coroutine outlives the call that starts it.
// r is a reference and must still exist when the wait ends.
Task NoteAfter(auto wait, RecordingComponent& r, std::string what) {
    co_await wait;
    r.Note(what);
}

} // namespace

TEST(FrameLoop, FixedStepsFollowGameTimeAtTwoHundredthsOfASecond) {
    struct Case {
        const char* name;
        float dt;
        int frames;
        int fixedSteps;
        double time;
    };
    // Steps are the whole multiples of 0.02 s in the clamped time: three frames at 60 make 0.05 s,
    // hence 2 steps with 0.01 s left over. A 0.5 s frame counts as 0.1 s, so two give 0.2 s and 10
    // steps. Negative times add nothing, yet their frames are still counted. The ten-minute case
    // would expose rounding that builds up over many frames.
    const Case cases[] = {
        {"60 frames a second for a second", 1.0f / 60.0f, 60, 50, 1.0},
        {"first three frames at 60", 1.0f / 60.0f, 3, 2, 0.05},
        {"one step a frame at 50", 0.02f, 50, 50, 1.0},
        {"30 frames a second", 1.0f / 30.0f, 30, 50, 1.0},
        {"frames shorter than a step", 0.01f, 3, 1, 0.03},
        {"a stall is clamped to 0.1 s", 0.5f, 2, 10, 0.2},
        {"zero frames", 0.0f, 10, 0, 0.0},
        {"negative frames", -0.02f, 5, 0, 0.0},
        {"ten minutes at 60", 1.0f / 60.0f, 36000, 30000, 600.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto& counter = e.CreateObject("counter").AddComponent<StepCounter>();
        for (int i = 0; i < c.frames; ++i)
            e.Step(c.dt);
        EXPECT_EQ(counter.fixedSteps, c.fixedSteps);
        EXPECT_NEAR(e.time().time, c.time, 1e-4);
        EXPECT_EQ(e.time().frameCount, c.frames);
        for (float d : counter.fixedDeltas)
            ASSERT_EQ(d, 0.02f);
        for (float d : counter.frameDeltas)
            ASSERT_EQ(d, std::clamp(c.dt, 0.0f, 0.1f));
    }
}

TEST(FrameLoop, AFramesPhasesRunInOrder) {
    EventLog log;
    Engine e;
    e.RegisterScene("Menu", [&](Engine& s) { AddRecorded(s, log, "menu").recordFrameHooks = false; });
    auto& a = AddRecorded(e, log, "a");
    auto& doomed = AddRecorded(e, log, "doomed");
    doomed.recordFrameHooks = false;
    Connection loaded = e.sceneLoaded.Connect(
        [&](int index, const std::string&) { log.push_back("sceneLoaded " + std::to_string(index)); });
    // Loading Menu would otherwise destroy a, whose task still has to resume in the following
    // frame.
    e.DontDestroyOnLoad(a.gameObject());
    // Gets Start out of the way and leaves 1/60 s towards the next fixed step, too little for one.
    // The 0.02 s frame below then reaches about 0.037 s, which is one step and well away from a
    // rounding edge.
    e.Step(1.0f / 60.0f);
    log.clear();
    a.recordFixedUpdate = true;
    a.onUpdate = [&](RecordingComponent& r) {
        r.onUpdate = nullptr;
        r.StartTask(NoteAfter(EndOfFrame{}, r, "end of frame"));
        r.StartTask(NoteAfter(NextFrame{}, r, "next frame"));
        r.engine().Destroy(&doomed.gameObject());
        r.engine().LoadScene("Menu");
    };
    e.Step(0.02f);
    // Requests made in Update wait: the task for the end of the frame resumes after LateUpdate,
    // then the destroy is carried out, then the scene changes. The Menu object wakes in this frame
    // but starts in the next.
    EXPECT_EQ(log,
              (EventLog{"a:FixedUpdate", "a:Update", "a:LateUpdate", "a:end of frame", "doomed:OnDisable",
                        "doomed:OnDestroy", "menu:Awake", "menu:OnEnable", "sceneLoaded 0"}));
    log.clear();
    e.Step(0.02f);
    // A task waiting for the next frame resumes between Update and LateUpdate.
    EXPECT_EQ(log, (EventLog{"menu:Start", "a:FixedUpdate", "a:Update", "a:next frame", "a:LateUpdate"}));
}

// Switched off, a component leaves the frame's hooks; switched on again it has its old place among them,
// this frame already when one before it switches it on, next frame when one after it does.
TEST(FrameLoop, ComponentsSwitchedBackOnKeepTheirPlaceInTheFrame) {
    struct Case {
        const char* name;
        const char* off;   // switched off two frames before
        const char* actor; // switches the target from its Update, in this order
        const char* target;
        std::vector<bool> switches;
        bool byObject; // through the object's active flag instead of the component's
        EventLog thisFrame, nextFrame;
    };
    const EventLog all{"a:Update", "b:Update", "c:Update"}, ab{"a:Update", "b:Update"};
    // When c switches a on, a's turn in this frame has passed, so b and c update now and a leads
    // again next frame. When a switches c on, c's turn is still to come and it updates at once.
    const Case cases[] = {
        {"on by one before it", "c", "a", "c", {true}, false, all, all},
        {"on by one after it", "a", "c", "a", {true}, false, {"b:Update", "c:Update"}, all},
        {"object on by one before it", "b", "a", "b", {true}, true, all, all},
        {"object on by one after it", "b", "c", "b", {true}, true, {"a:Update", "c:Update"}, all},
        {"off and on again", "", "a", "b", {false, true}, false, all, all},
        {"on and off again", "c", "a", "c", {true, false}, false, ab, ab},
        {"off by one before it", "", "a", "c", {false}, true, ab, ab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        Engine e;
        std::map<std::string, RecordingComponent*> named;
        for (const char* label : {"a", "b", "c"}) {
            named[label] = &AddRecorded(e, log, label);
            named[label]->recordFrameHooks = false;
        }
        auto turn = [&](const std::string& label, bool on) {
            if (c.byObject)
                named[label]->gameObject().SetActive(on);
            else
                named[label]->SetEnabled(on);
        };
        // All started, then one off for two frames, so the engine has long noticed.
        e.Step(0.02f);
        if (*c.off) turn(c.off, false);
        e.Step(0.02f);
        e.Step(0.02f);
        named[c.actor]->onUpdate = [&](RecordingComponent& r) {
            r.onUpdate = nullptr;
            for (bool on : c.switches)
                turn(c.target, on);
        };
        for (auto& [label, r] : named)
            r->recordFrameHooks = true;
        auto updates = [&] {
            log.clear();
            e.Step(0.02f);
            // The colon matters: a:FixedUpdate and a:LateUpdate end in Update but not in :Update,
            // so both are dropped.
            std::erase_if(log, [](const std::string& line) { return !line.ends_with(":Update"); });
            return log;
        };
        EXPECT_EQ(updates(), c.thisFrame);
        EXPECT_EQ(updates(), c.nextFrame);
    }
}

// Two engines with the same seed and fixed frame time, stepped side by side, stay identical.
TEST(FrameLoop, RunsRepeatExactlyForASeed) {
    // Draws random numbers from two hooks, so a change in how often or in which order they run
    // shifts the later draws. Balls live 0.1 to 0.6 s, about 3 to 18 frames here, so creating and
    // destroying overlap.
    struct Spawner : Component {
        std::vector<float> draws;
        void FixedUpdate() override { draws.push_back(engine().random().Range(-1.0f, 1.0f)); }
        void Update() override {
            if (engine().random().Range(0, 4) != 0) return;
            GameObject& ball = engine().CreateObject("ball");
            ball.transform().localPosition = {engine().random().Range(-2.0f, 2.0f), 0, 0};
            engine().Destroy(&ball, engine().random().Range(0.1f, 0.6f));
        }
    };
    // Turns a run into text that can be compared in one go. Numbers print with the stream's
    // default of six significant digits, and a different order of objects counts as a difference
    // too.
    auto state = [](Engine& e) {
        std::ostringstream out;
        out << e.time().frameCount << ' ' << e.time().time << ' ' << e.time().fixedTime;
        for (GameObject* o : e.AllObjects())
            out << ' ' << o->name() << '@' << o->transform().position().x;
        for (float d : e.FindObjectOfType<Spawner>()->draws)
            out << ' ' << d;
        return out.str();
    };
    auto make = [](uint64_t seed) {
        auto e = std::make_unique<Engine>(seed);
        e->fixedFrameTime = 1.0f / 30.0f;
        e->CreateObject("spawner").AddComponent<Spawner>();
        return e;
    };
    auto first = make(7), second = make(7), other = make(8);
    bool diverged = false;
    for (int frame = 0; frame < 300; ++frame) {
        // Stepping the engines in turn would also reveal state shared between them, as one run
        // would disturb the other.
        first->Run(first->fixedFrameTime);
        second->Run(second->fixedFrameTime);
        other->Run(other->fixedFrameTime);
        ASSERT_EQ(state(*first), state(*second)) << "frame " << frame;
        // Guards against a state text that ignores the random numbers, which would make the
        // comparison above pass for nothing.
        diverged |= state(*first) != state(*other);
    }
    EXPECT_EQ(first->time().frameCount, 300);
    EXPECT_TRUE(diverged);
}

TEST(FrameLoop, RunRefusesAFrameTimeThatNeverAdvances) {
    LogCapture capture;
    Engine e;
    // With a frame time of 0 the clock would not reach 1 s and the loop would not end, so Run has
    // to refuse before the first frame.
    e.fixedFrameTime = 0;
    e.Run(1.0);
    EXPECT_EQ(e.time().frameCount, 0);
    EXPECT_TRUE(capture.Contains("Run needs a frame time above 0 s"));
}
