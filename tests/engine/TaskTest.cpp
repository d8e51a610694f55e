/*
 * Runs coroutine tasks and delayed calls on a real engine, stepped by hand, and checks the frame
 * on which each one resumes or that it never does. Small coroutines wait and then write a note
 * stamped with the frame count into an event log; tables of cases start them on a host component,
 * act on it, step on and compare the log. Each case builds its own engine, so frame counts start
 * again from 0. The log is declared before the engine so that it is destroyed after it. One test
 * steps nothing and compares stack addresses instead.
 */
#include "engine/core/Task.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/RecordingComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace engine;
using enginetest::AddRecorded;
using enginetest::EventLog;
using enginetest::RecordingComponent;

namespace {

// Sixty of these steps make a second, so a wait of s seconds is expected to take s * 60 frames:
// 0.25 gives 15.
constexpr float kFrame = 1.0f / 60.0f;

// The '@' matters beyond the stamp: Notes picks these entries out of the log by it.
std::string At(const Engine& e, const std::string& what) {
    return what + "@" + std::to_string(e.time().frameCount);
}

// The wait and the text are taken by value so that they live in the coroutine frame across the
// suspension; the component is only referred to. The frame count is read after the wait, so the
// stamp is the frame of resumption.
template <class Wait> Task NoteAfter(Wait wait, RecordingComponent& r, std::string what) {
    co_await wait;
    r.Note(At(r.engine(), what));
}

// With 0 frames the loop never suspends, and whoever awaits this task goes on in the same frame.
Task WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
}

// Owns the inner task in its own coroutine frame, so the caller may pass a temporary. Awaiting it
// should add no frame beyond those the inner task waits for.
Task NoteAfterNested(Task inner, RecordingComponent& r, std::string what) {
    co_await std::move(inner);
    r.Note(At(r.engine(), what));
}

Task NoteEveryFrame(RecordingComponent& r, int times) {
    for (int i = 0; i < times; ++i) {
        co_await NextFrame{};
        r.Note(At(r.engine(), "tick"));
    }
}

void StepFrames(Engine& e, int frames) {
    for (int i = 0; i < frames; ++i)
        e.Step(kFrame);
}

// Frames recorded by notes other than the lifecycle hooks.
EventLog Notes(const EventLog& log) {
    EventLog out;
    for (const std::string& s : log)
        if (s.find('@') != std::string::npos) out.push_back(s);
    return out;
}

// Per-frame hook entries are switched off to keep the log short; tests that compare the whole log
// still filter it through Notes.
RecordingComponent& QuietHost(Engine& e, EventLog& log, const std::string& label,
                              GameObject* parent = nullptr) {
    auto& r = AddRecorded(e, log, label, parent);
    r.recordFrameHooks = false;
    return r;
}

// The address of this call's frame: equal at two points when the stack is as deep at both.
[[gnu::noinline]] uintptr_t StackMark() {
    // Inlined, this would yield the caller's frame address, and the marks would no longer measure
    // depth at the same kind of point.
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

// Ends without suspending, so its awaiter is continued straight from its end. If that were an
// ordinary nested call, each task awaited in turn would leave the stack deeper.
Task FinishAtOnce(std::vector<uintptr_t>& marks) {
    marks.push_back(StackMark());
    co_return;
}

Task AwaitInTurn(int times, std::vector<uintptr_t>& marks) {
    for (int i = 0; i < times; ++i)
        co_await FinishAtOnce(marks);
}

// Marks are pushed on the way back: depth 0 first, then each awaiting task as it is resumed. A
// depth of 10000 gives 10001 marks, all of which should be equal.
Task AwaitNested(int depth, std::vector<uintptr_t>& marks) {
    if (depth > 0) co_await AwaitNested(depth - 1, marks);
    marks.push_back(StackMark());
}

} // namespace

TEST(Tasks, LongChainsOfAwaitedTasksKeepTheStackFlat) {
    struct Case {
        const char* name;
        std::function<Task(std::vector<uintptr_t>&)> task;
    };
    const Case cases[] = {
        {"a hundred thousand tasks awaited in turn",
         [](std::vector<uintptr_t>& marks) { return AwaitInTurn(100000, marks); }},
        {"ten thousand tasks each awaiting the next",
         [](std::vector<uintptr_t>& marks) { return AwaitNested(10000, marks); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        Engine e;
        auto& host = QuietHost(e, log, "host");
        std::vector<uintptr_t> marks;
        host.StartTask(c.task(marks));
        // No step has run yet, so the chain has to run inside StartTask. This also guards the call
        // to front() below.
        ASSERT_FALSE(marks.empty());
        EXPECT_EQ(std::count(marks.begin(), marks.end(), marks.front()), std::ptrdiff_t(marks.size()))
            << "the stack grew along the chain";
    }
}

TEST(Tasks, WaitsResumeOnTheExpectedFrameAtSixtyFramesASecond) {
    struct Case {
        const char* name;
        // Frames stepped before the task starts; resumeFrame counts from the engine's creation,
        // not from here. A quarter second from frame 10 is 10 + 15 = 25.
        int startFrame;
        std::function<Task(RecordingComponent&)> task;
        int64_t resumeFrame;
    };
    const Case cases[] = {
        {"one second", 0, [](RecordingComponent& r) { return NoteAfter(WaitSeconds{1.0}, r, "done"); }, 60},
        {"half a second", 0, [](RecordingComponent& r) { return NoteAfter(WaitSeconds{0.5}, r, "done"); },
         30},
        {"a quarter second from frame 10", 10,
         [](RecordingComponent& r) { return NoteAfter(WaitSeconds{0.25}, r, "done"); }, 25},
        {"zero seconds waits one frame", 0,
         [](RecordingComponent& r) { return NoteAfter(WaitSeconds{0}, r, "done"); }, 1},
        {"zero seconds from frame 5", 5,
         [](RecordingComponent& r) { return NoteAfter(WaitSeconds{0}, r, "done"); }, 6},
        {"next frame", 0, [](RecordingComponent& r) { return NoteAfter(NextFrame{}, r, "done"); }, 1},
        {"end of frame", 0, [](RecordingComponent& r) { return NoteAfter(EndOfFrame{}, r, "done"); }, 1},
        {"until a condition that holds from frame 3", 0,
         [](RecordingComponent& r) {
             // The condition is evaluated after this lambda has returned. That works because e is
             // itself a reference, so the capture refers to the engine and not to a local object.
             Engine& e = r.engine();
             return NoteAfter(WaitUntil{[&e] { return e.time().frameCount >= 3; }}, r, "done");
         },
         3},
        {"until a condition that already holds", 0,
         [](RecordingComponent& r) { return NoteAfter(WaitUntil{[] { return true; }}, r, "done"); }, 1},
        {"nested task of two frames", 0,
         [](RecordingComponent& r) { return NoteAfterNested(WaitFrames(2), r, "done"); }, 2},
        {"nested task that needs no wait", 0,
         [](RecordingComponent& r) { return NoteAfterNested(WaitFrames(0), r, "done"); }, 0},
        {"nested waits in sequence", 0,
         [](RecordingComponent& r) {
             // Two levels over a single one-frame wait: both continue on frame 1, as unwinding a
             // nested task costs no frame.
             return NoteAfterNested(NoteAfterNested(WaitFrames(1), r, "inner"), r, "done");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        Engine e;
        auto& host = QuietHost(e, log, "host");
        StepFrames(e, c.startFrame);
        host.StartTask(c.task(host));
        // The latest expected frame is 60; the steps beyond it would expose a second resumption.
        StepFrames(e, 70);
        const std::string expected = "host:done@" + std::to_string(c.resumeFrame);
        // A count of exactly one rejects a late or missing note as well as a repeated one.
        EXPECT_EQ(std::count(log.begin(), log.end(), expected), 1) << testing::PrintToString(log);
        // A finished task must also leave the engine's count for its component.
        EXPECT_EQ(e.tasks().Count(host.id()), 0);
    }
}

TEST(Tasks, EndWithTheirComponentOrItsObjectsActivation) {
    struct Case {
        const char* name;
        std::function<void(Engine&, GameObject& parent, RecordingComponent& host, RecordingComponent& other)>
            act;
        // True when both tasks are expected to finish, false when neither may leave a note.
        bool runs;
    };
    const Case cases[] = {
        {"nothing happens", [](Engine&, GameObject&, RecordingComponent&, RecordingComponent&) {}, true},
        {"component disabled",
         [](Engine&, GameObject&, RecordingComponent& h, RecordingComponent&) { h.SetEnabled(false); }, true},
        {"another component destroyed",
         [](Engine& e, GameObject&, RecordingComponent&, RecordingComponent& o) { e.DestroyNow(&o); }, true},
        {"object deactivated",
         [](Engine&, GameObject&, RecordingComponent& h, RecordingComponent&) {
             h.gameObject().SetActive(false);
         },
         false},
        {"parent deactivated",
         [](Engine&, GameObject& p, RecordingComponent&, RecordingComponent&) { p.SetActive(false); }, false},
        {"object deactivated and activated again",
         [](Engine&, GameObject&, RecordingComponent& h, RecordingComponent&) {
             // Activating again must not revive the waits that the deactivation ended.
             h.gameObject().SetActive(false);
             h.gameObject().SetActive(true);
         },
         false},
        {"component destroyed at the end of the frame",
         [](Engine& e, GameObject&, RecordingComponent& h, RecordingComponent&) { e.Destroy(&h); }, false},
        {"object destroyed now",
         [](Engine& e, GameObject&, RecordingComponent& h, RecordingComponent&) {
             e.DestroyNow(&h.gameObject());
         },
         false},
        {"parent destroyed now",
         [](Engine& e, GameObject& p, RecordingComponent&, RecordingComponent&) { e.DestroyNow(&p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        Engine e;
        GameObject& parent = e.CreateObject("parent");
        auto& host = QuietHost(e, log, "host", &parent);
        // Sits on the same object as the host, so destroying it shows that tasks belong to one
        // component and not to the whole object.
        auto& other = host.gameObject().AddComponent<RecordingComponent>(log, "other");
        StepFrames(e, 5);
        host.StartTask(NoteAfter(WaitSeconds{0.5}, host, "done"));
        host.StartTask(NoteAfterNested(WaitFrames(10), host, "nested done"));
        c.act(e, parent, host, other);
        StepFrames(e, 60);
        // Both tasks start on frame 5: ten frames lead to 15 and half a second to 35, so the task
        // started second notes first. The 60 steps reach frame 65, past both.
        const EventLog expected = c.runs ? EventLog{"host:nested done@15", "host:done@35"} : EventLog{};
        EXPECT_EQ(Notes(log), expected);
    }
}

// A wait started on activation belongs to that activation, as the game's delayed deactivators expect.
TEST(Tasks, ReactivationStartsAFreshWait) {
    EventLog log;
    Engine e;
    auto& host = QuietHost(e, log, "host");
    // Set after the component was added, hence the switch off and on below to make the hook run.
    host.onEnable = [](RecordingComponent& r) { r.StartTask(NoteAfter(WaitSeconds{1.0}, r, "acted")); };
    host.gameObject().SetActive(false);
    host.gameObject().SetActive(true); // enabled at frame 0
    StepFrames(e, 30);
    host.gameObject().SetActive(false);
    StepFrames(e, 15);
    host.gameObject().SetActive(true); // enabled again at frame 45
    StepFrames(e, 120);
    // The first wait was due on frame 60 but ended on 30. The second counts from 45 and is due 60
    // frames later; stepping goes on to 165.
    EXPECT_EQ(Notes(log), (EventLog{"host:acted@105"}));
}

TEST(Tasks, StopAllTasksFromInsideATask) {
    struct Case {
        const char* name;
        std::function<Task(RecordingComponent&)> stopper;
        EventLog expected;
    };
    // Stopping does not cut the running task off at once: it continues to its next co_await and is
    // not resumed from there. A task started after the stop is untouched, so it notes on frame 2.
    auto stopThenWait = [](RecordingComponent& r) -> Task {
        co_await NextFrame{};
        r.StopAllTasks();
        r.StartTask(NoteAfter(NextFrame{}, r, "started after the stop"));
        r.Note(At(r.engine(), "goes on to its next wait"));
        co_await NextFrame{};
        r.Note(At(r.engine(), "stopper resumed"));
    };
    // The stop reaches the whole chain: neither this task nor the one awaiting it may resume.
    auto nestedStopper = [](RecordingComponent& r) -> Task {
        co_await NextFrame{};
        r.StopAllTasks();
        co_await NextFrame{};
        r.Note(At(r.engine(), "nested resumed"));
    };
    // The component is still used after DestroyNow, so it has to stay readable until the task
    // suspends.
    auto destroysItsObject = [](RecordingComponent& r) -> Task {
        co_await NextFrame{};
        r.engine().DestroyNow(&r.gameObject());
        r.Note(At(r.engine(), "after its destroy"));
        co_await NextFrame{};
        r.Note(At(r.engine(), "resumed after its destroy"));
    };
    const Case cases[] = {
        {"the stopper itself",
         [&](RecordingComponent& r) { return stopThenWait(r); },
         {"host:goes on to its next wait@1", "host:started after the stop@2", "host:invoke@3"}},
        {"a nested task stops its caller",
         [&](RecordingComponent& r) {
             // This lambda is a temporary, gone before the coroutine resumes. Captures would go
             // with it, while parameters are kept in the coroutine frame.
             return [](Task inner, RecordingComponent& h) -> Task {
                 co_await std::move(inner);
                 h.Note(At(h.engine(), "caller resumed"));
             }(nestedStopper(r), r);
         },
         {"host:invoke@3"}},
        {"a task destroys its own object now",
         [&](RecordingComponent& r) { return destroysItsObject(r); },
         {"host:after its destroy@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        Engine e;
        auto& host = QuietHost(e, log, "host");
        host.StartTask(c.stopper(host));
        // Due on frame 6, but every stopper acts on frame 1, so this note appears in no expected
        // list.
        host.StartTask(NoteAfter(WaitSeconds{0.1}, host, "other task"));
        // Due on frame 3. It survives StopAllTasks, since invokes are not tasks, but not the
        // destruction of its component.
        host.Invoke([&host] { host.Note(At(host.engine(), "invoke")); }, 0.05);
        StepFrames(e, 20);
        EXPECT_EQ(Notes(log), c.expected);
    }
}

TEST(Tasks, InvokeCallsOnceAfterTheDelayUnlessCancelled) {
    struct Case {
        const char* name;
        std::function<void(Engine&, RecordingComponent&)> act;
        EventLog expected;
    };
    // Keeps only the pointer to the text, so callers must pass a string that lasts until the call,
    // such as a literal.
    auto note = [](RecordingComponent& r, const char* what) {
        return [&r, what] { r.Note(At(r.engine(), what)); };
    };
    const Case cases[] = {
        {"half a second",
         [&](Engine&, RecordingComponent& r) { r.Invoke(note(r, "called"), 0.5); },
         {"host:called@30"}},
        {"zero delay waits one frame",
         [&](Engine&, RecordingComponent& r) { r.Invoke(note(r, "called"), 0); },
         {"host:called@1"}},
        {"cancelled before it is due",
         [&](Engine&, RecordingComponent& r) { r.CancelInvoke(r.Invoke(note(r, "called"), 0.5)); },
         {}},
        {"all cancelled, the later one kept",
         [&](Engine&, RecordingComponent& r) {
             // These two would be called on frames 12 and 18; the third, invoked after the
             // cancelling, is due on frame 6.
             r.Invoke(note(r, "first"), 0.2);
             r.Invoke(note(r, "second"), 0.3);
             r.CancelAllInvokes();
             r.Invoke(note(r, "third"), 0.1);
         },
         {"host:third@6"}},
        {"its object inactive",
         [&](Engine&, RecordingComponent& r) {
             // Unlike a task, an invoke outlasts the deactivation of its object.
             r.Invoke(note(r, "called"), 0.5);
             r.gameObject().SetActive(false);
         },
         {"host:called@30"}},
        {"its tasks stopped",
         [&](Engine&, RecordingComponent& r) {
             r.Invoke(note(r, "called"), 0.5);
             r.StopAllTasks();
         },
         {"host:called@30"}},
        {"its component destroyed",
         [&](Engine& e, RecordingComponent& r) {
             r.Invoke(note(r, "called"), 0.5);
             e.Destroy(&r);
         },
         {}},
        {"a call that starts a task leaves the other waits on time",
         [&](Engine&, RecordingComponent& r) {
             // The call runs on frame 1 and adds a task while waits are being resumed. The ticks
             // must keep their frames, and on frame 2 the older task notes before the new one.
             r.Invoke([&r] { r.StartTask(NoteAfter(NextFrame{}, r, "started by the call")); }, 0);
             r.StartTask(NoteEveryFrame(r, 3));
         },
         {"host:tick@1", "host:tick@2", "host:started by the call@2", "host:tick@3"}},
        {"a call that cancels itself and invokes again",
         [&](Engine&, RecordingComponent& r) {
             r.Invoke(
                 [&r] {
                     // Cancels the very call that is running. The lambda reads its captured r
                     // afterwards, so the callable must outlive its own cancellation.
                     r.CancelAllInvokes();
                     r.Invoke([&r] { r.Note(At(r.engine(), "again")); }, 0);
                 },
                 0);
         },
         {"host:again@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        Engine e;
        auto& host = QuietHost(e, log, "host");
        c.act(e, host);
        StepFrames(e, 40);
        EXPECT_EQ(Notes(log), c.expected);
    }
}

TEST(Tasks, RefusedOnAnInactiveObject) {
    EventLog log;
    LogCapture capture;
    Engine e;
    auto& host = QuietHost(e, log, "host");
    host.gameObject().SetActive(false);
    // Zero is the id of a refused task. The capture has to exist before this call to see the
    // message.
    EXPECT_EQ(host.StartTask(NoteAfter(NextFrame{}, host, "done")), 0u);
    EXPECT_TRUE(capture.Contains("Task not started: object 'host' is inactive"));
    // A task accepted by mistake would note on frame 1, within these steps.
    StepFrames(e, 3);
    EXPECT_EQ(Notes(log), EventLog{});
}
