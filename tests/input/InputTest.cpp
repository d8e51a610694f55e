/*
 * Plays scripted touches and keys through the engine and checks both ways of reading input: the
 * touchEvent signal, which fires for each accepted change, and the per-frame state that a
 * component polls in Update. Events are queued first and take effect in the next Step. The probe
 * copies what it polled, so the test can compare it once the Step is over. Several moves of one
 * finger within a frame stay separate on the signal but are merged in the polled list.
 */
#include "engine/input/Input.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

// What the game sees of input during a frame.
struct InputProbe : Component {
    // Snapshots of the latest Update, overwritten each frame, so they have to be read before the
    // next Step.
    std::vector<Touch> touches;
    bool backDown = false, backHeld = false;
    void Update() override {
        const Input& input = engine().System<Input>();
        touches = input.touches();
        backDown = input.GetKeyDown(Key::Back);
        backHeld = input.GetKey(Key::Back);
    }
};

// One frame of a script. What is queued carries positions in pixels, while both expectations carry
// the movement since the previous report, so a touch-down always has a delta of zero.
struct Frame {
    std::vector<std::tuple<int, TouchPhase, glm::vec2>> queued;
    std::vector<std::pair<TouchPhase, glm::vec2>> events;     // phase, delta
    std::vector<std::tuple<int, TouchPhase, glm::vec2>> seen; // finger, phase, delta
};

// Member order matters: the engine must exist before its input is fetched, and the event list
// before the connection that fills it. Destruction runs the other way, so the connection goes
// first. The callback holds this rig's address, so a rig must stay where it was built.
struct InputRig {
    Engine engine;
    Input& input = engine.System<Input>();
    InputProbe* probe = nullptr;
    std::vector<Touch> events;
    Connection connection = input.touchEvent.Connect([this](const Touch& t) { events.push_back(t); });
    InputRig() {
        engine.Build([&] { probe = &engine.CreateObject("probe").AddComponent<InputProbe>(); });
    }
    // A wrong count ends the run at once, because the loops index both lists together. The trace
    // names the frame at fault.
    void Run(const std::vector<Frame>& frames) {
        for (size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            events.clear();
            for (auto [finger, phase, position] : frames[f].queued)
                input.QueueTouch(finger, phase, position);
            engine.Step(1.0f / 60);
            ASSERT_EQ(events.size(), frames[f].events.size());
            for (size_t i = 0; i < events.size(); ++i) {
                EXPECT_EQ(events[i].phase, frames[f].events[i].first);
                EXPECT_EQ(events[i].deltaPosition, frames[f].events[i].second);
                // Touches carry the time of the frame that delivers them, not of the moment they
                // were queued.
                EXPECT_EQ(events[i].time, engine.time().time);
            }
            ASSERT_EQ(probe->touches.size(), frames[f].seen.size());
            for (size_t i = 0; i < probe->touches.size(); ++i) {
                const Touch& t = probe->touches[i];
                EXPECT_EQ(t.fingerId, std::get<0>(frames[f].seen[i]));
                EXPECT_EQ(t.phase, std::get<1>(frames[f].seen[i]));
                EXPECT_EQ(t.deltaPosition, std::get<2>(frames[f].seen[i]));
                EXPECT_EQ(t.time, engine.time().time);
            }
        }
    }
};

using P = TouchPhase;
using V = glm::vec2;

} // namespace

TEST(Input, TouchesThroughFrames) {
    InputRig rig;
    // In the third frame the finger goes from (100, 100) over (110, 100) to (120, 105): two events
    // of (10, 0) and (10, 5), but one polled touch of (20, 5). A resting finger is polled as
    // Stationary without an event. A lifted one is listed for one last frame, and a tap within a
    // single frame is polled only as Ended.
    rig.Run({
        {{{0, P::Began, V(100, 100)}}, {{P::Began, V(0)}}, {{0, P::Began, V(0)}}},
        {{}, {}, {{0, P::Stationary, V(0)}}},
        {{{0, P::Moved, V(110, 100)}, {0, P::Moved, V(120, 105)}},
         {{P::Moved, V(10, 0)}, {P::Moved, V(10, 5)}},
         {{0, P::Moved, V(20, 5)}}},
        // A second finger taps within one frame while the first lifts.
        {{{1, P::Began, V(500, 500)}, {0, P::Ended, V(120, 105)}, {1, P::Ended, V(502, 500)}},
         {{P::Began, V(0)}, {P::Ended, V(0)}, {P::Ended, V(2, 0)}},
         {{0, P::Ended, V(0)}, {1, P::Ended, V(2, 0)}}},
        {{}, {}, {}},
    });
    EXPECT_EQ(rig.probe->touches.size(), 0u);
    EXPECT_EQ(rig.input.touchCount(), 0);
}

TEST(Input, BadTouchEventsAreLoggedAndDropped) {
    struct Case {
        std::string name;
        std::vector<Frame> frames;
        int warnings;
    };
    const float nan = std::nanf("");
    // A dropped event must leave no trace but its warning: the finger in the first case still
    // begins normally between two bad positions. In the last case the old and the new touch share
    // a finger number, so that number is polled twice in one frame, and only the new touch lives
    // on.
    const Case cases[] = {
        {"non-finite position",
         {{{{0, P::Began, V(nan, 10)}, {0, P::Began, V(10, 10)}, {0, P::Moved, V(10, INFINITY)}},
           {{P::Began, V(0)}},
           {{0, P::Began, V(0)}}}},
         2},
        {"move and end of a finger that is not down",
         {{{{3, P::Moved, V(10, 10)}, {3, P::Ended, V(10, 10)}}, {}, {}}},
         2},
        {"a finger that begins again while down cancels its old touch",
         {{{{0, P::Began, V(10, 10)}}, {{P::Began, V(0)}}, {{0, P::Began, V(0)}}},
          {{{0, P::Began, V(40, 10)}},
           {{P::Canceled, V(0)}, {P::Began, V(0)}},
           {{0, P::Canceled, V(0)}, {0, P::Began, V(0)}}},
          {{}, {}, {{0, P::Stationary, V(0)}}}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the rig so that it is already listening when the first touch is handled.
        LogCapture log;
        InputRig rig;
        rig.Run(c.frames);
        EXPECT_EQ(log.Count("Input: touch"), c.warnings);
    }
}

TEST(Input, KeysPressedAndHeld) {
    struct Step {
        std::vector<bool> queued; // true: down, false: up
        bool down, held;
    };
    // The rows run in order on one rig, so each starts from the state the row above left. A press
    // counts as down only if the key was up before, which is why a repeat does not. A press
    // released in the same frame is still shown as held for that frame and is gone in the next.
    const Step steps[] = {
        {{true}, true, true},
        {{}, false, true},
        {{true}, false, true}, // repeat while held
        {{false}, false, false},
        {{true, false}, true, true}, // a press and release within one frame still
                                     // shows
        {{}, false, false},
        {{false}, false, false},
        {{true, false, true}, true, true},
        {{}, false, true},
    };
    InputRig rig;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        for (bool down : steps[i].queued)
            down ? rig.input.QueueKeyDown(Key::Back) : rig.input.QueueKeyUp(Key::Back);
        rig.engine.Step(1.0f / 60);
        EXPECT_EQ(rig.probe->backDown, steps[i].down);
        EXPECT_EQ(rig.probe->backHeld, steps[i].held);
        // Another key must stay untouched by what happens to Back.
        EXPECT_FALSE(rig.input.GetKey(Key::Enter));
    }
}
