/*
 * Runs the volume routines of FadeinOutController as tasks on a real engine and checks how many
 * frames each takes, its final volume and whether the source still plays. The fixture supplies the
 * source and a component to own the task, then steps frames until the task ends. A separate test
 * destroys the source in the middle of a fade.
 */
#include "game/ui/FadeinOutController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using game::FadeinOutController;

namespace {

// 1/16 s frames: every volume step below is exact in binary.
constexpr float FRAME = 1.0f / 16.0f;
// Negative, so it can't be mistaken for a frame count, which starts at 0.
constexpr int NEVER_ENDS = -1;

// Empty on purpose: tasks are started and stopped through a component, and this one adds no
// behaviour of its own.
struct FadeRunner : Component {};

struct FadeFixture {
    FadeFixture(float startVolume, bool playing) {
        auto& object = e.CreateObject("music");
        source = &object.AddComponent<AudioSource>();
        runner = &object.AddComponent<FadeRunner>();
        source->clip = MakeClip("menu", 0, true);
        if (playing) source->Play();
        source->SetVolume(startVolume);
        // The routines read the last frame's duration, so one frame has run before they start.
        e.Step(FRAME);
    }
    /// Frames until the task ended (0 when it ended at once), or NEVER_ENDS within maxFrames.
    int RunToEnd(TaskId id, int maxFrames) {
        // The task is checked before each step, so one that finished inside StartTask returns 0
        // and the result equals the frames stepped.
        for (int frame = 0; frame <= maxFrames; ++frame) {
            if (!e.tasks().IsRunning(id)) return frame;
            e.Step(FRAME);
        }
        return NEVER_ENDS;
    }
    Engine e;
    AudioSource* source = nullptr;
    FadeRunner* runner = nullptr;
};

} // namespace

TEST(FadeinOutController, RoutinesStepOncePerFrameAndEndAsDescribed) {
    using Routine = std::function<Task(AudioSource&)>;
    struct Case {
        const char* name;
        Routine routine;
        float startVolume;
        bool startPlaying;
        int frames; // volume changes made before the routine ended
        float endVolume;
        bool endPlaying;
    };
    // FadeOut divides the starting volume by the time: 0.5 over 16 frames drops 1/32 a frame.
    // SetVolumeSmoothly with a time of 0.5 moves 0.125 a frame whatever the level: from 0 it takes
    // four steps up to 0.5 and a fifth back down to 0.375, and from 0.8 three steps down to 0.425.
    // It ends only below its level, which a target of 0 never allows.
    const Case cases[] = {
        {"fade in from silence", [](AudioSource& s) { return FadeinOutController::FadeIn(s, 1); }, 0, false,
         16, 1, true},
        {"fade in at full volume only starts playback",
         [](AudioSource& s) { return FadeinOutController::FadeIn(s, 1); }, 1, false, 0, 1, true},
        {"fade out takes the fade time from any level",
         [](AudioSource& s) { return FadeinOutController::FadeOut(s, 1); }, 0.5f, true, 16, 0, false},
        {"fade out from silence stops at once",
         [](AudioSource& s) { return FadeinOutController::FadeOut(s, 1); }, 0, true, 0, 0, false},
        {"rising to a level ends one step under it",
         [](AudioSource& s) { return FadeinOutController::SetVolumeSmoothly(s, 0.5f, 0.5f); }, 0, true, 5,
         0.375f, true},
        {"falling to a level ends at the first value under it",
         [](AudioSource& s) { return FadeinOutController::SetVolumeSmoothly(s, 0.5f, 0.5f); }, 0.8f, true, 3,
         0.425f, true},
        {"starting on the level steps under it",
         [](AudioSource& s) { return FadeinOutController::SetVolumeSmoothly(s, 0.5f, 0.5f); }, 0.5f, true, 1,
         0.375f, true},
        {"turning down to 0 holds at 0 until stopped",
         [](AudioSource& s) { return FadeinOutController::SetVolumeSmoothly(s, 0, 2); }, 0.5f, true,
         NEVER_ENDS, 0, true},
        {"a fade time of 0 fades in one step",
         [](AudioSource& s) { return FadeinOutController::FadeIn(s, 0); }, 0, false, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FadeFixture f(c.startVolume, c.startPlaying);
        LogCapture log;
        const TaskId id = f.runner->StartTask(c.routine(*f.source));
        // 400 frames are 25 seconds, far beyond the longest fade time of 2, so reaching the limit
        // means the routine is holding.
        EXPECT_EQ(f.RunToEnd(id, 400), c.frames);
        EXPECT_NEAR(f.source->volume(), c.endVolume, 1e-6f);
        EXPECT_EQ(f.source->isPlaying(), c.endPlaying);
        // A holding routine still has to give way to StopTask.
        if (c.frames == NEVER_ENDS) {
            f.runner->StopTask(id);
            EXPECT_FALSE(f.e.tasks().IsRunning(id));
        }
    }
}

TEST(FadeinOutController, FadeEndsQuietlyWhenItsSourceIsDestroyed) {
    FadeFixture f(0, false);
    // The task belongs to a component on another object, so destroying the source's object doesn't
    // remove the task's owner, and the routine itself has to notice the loss.
    auto& other = f.e.CreateObject("runner").AddComponent<FadeRunner>();
    // A four-second fade needs 64 frames, so it is still under way when the source goes after one.
    const TaskId id = other.StartTask(FadeinOutController::FadeIn(*f.source, 4));
    f.e.Step(FRAME);
    ASSERT_TRUE(f.e.tasks().IsRunning(id));
    f.e.DestroyNow(&f.source->gameObject());
    f.e.Step(FRAME);
    EXPECT_FALSE(f.e.tasks().IsRunning(id));
}
