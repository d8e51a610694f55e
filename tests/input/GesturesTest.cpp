/*
 * Changes the set of recognizers at awkward moments, from inside their own callbacks, from another
 * recognizer's callback or with a finger already down, and checks who still gets events. Strokes
 * are given in centimetres and played through TouchScript, which passes them to the engine's
 * gesture system frame by frame. The strokes are long enough for both a swipe and a pan, so a
 * count that stays at zero comes from the removal or the late start, not from too short a
 * movement.
 */
#include "tests/input/TouchScript.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_input::TouchScript;

TEST(Gestures, RecognizerRemovedInItsOwnCallbackIsSafeAndSilent) {
    TouchScript script;
    auto swipe = script.gestures.AddSwipe();
    auto pan = script.gestures.AddPan();
    int swipes = 0, pans = 0, panEnds = 0;
    Connection onSwipe = swipe->recognized.Connect([&](const SwipeEvent&) {
        ++swipes;
        script.gestures.Remove(swipe);
        swipe.reset(); // the last outside owner lets go while its signal is still running
    });
    Connection onPan = pan->changed.Connect([&](const PanEvent&) {
        ++pans;
        script.gestures.Remove(pan);
    });
    Connection onPanEnd = pan->ended.Connect([&] { ++panEnds; });

    // The move to 3 cm triggers both recognizers, and each removes itself there. The further move,
    // the lift and the whole second stroke must then report nothing, not even the end of the pan
    // that had begun.
    script.Stroke({{0, 0}, {0, 3}, {0, 6}}, TouchPhase::Ended);
    script.Stroke({{0, 0}, {0, 3}}, TouchPhase::Ended);
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(pans, 1);
    EXPECT_EQ(panEnds, 0);
    // The test still owns the pan, so this passes a valid pointer that is no longer registered.
    // The next line passes a null one.
    script.gestures.Remove(pan); // twice: nothing happens
    script.gestures.Remove(std::shared_ptr<PanRecognizer>());
}

TEST(Gestures, RecognizerRemovedByAnotherBeforeItsTurnGetsNothing) {
    TouchScript script;
    auto first = script.gestures.AddSwipe();
    auto second = script.gestures.AddSwipe();
    int secondSwipes = 0;
    // This relies on recognizers being served in the order they were added: the first removes the
    // second while the same touch is still being handed round.
    Connection a = first->recognized.Connect([&](const SwipeEvent&) { script.gestures.Remove(second); });
    Connection b = second->recognized.Connect([&](const SwipeEvent&) { ++secondSwipes; });
    script.Stroke({{0, 0}, {0, 3}});
    EXPECT_EQ(secondSwipes, 0);
}

TEST(Gestures, RecognizerAddedWhileAFingerIsDownWaitsForTheNextTouch) {
    TouchScript script;
    script.Stroke({{0, 0}, {0, 1}});
    auto swipe = script.gestures.AddSwipe();
    auto pan = script.gestures.AddPan();
    int swipes = 0, pans = 0;
    Connection a = swipe->recognized.Connect([&](const SwipeEvent&) { ++swipes; });
    Connection b = pan->changed.Connect([&](const PanEvent&) { ++pans; });
    // From 1 cm to 4 cm is movement enough for both gestures, so only the missing touch-down keeps
    // them silent. The fresh stroke below shows that they do work.
    script.Queue(TouchPhase::Moved, {0, 4});
    script.Frame();
    script.Queue(TouchPhase::Ended, {0, 4});
    script.Frame();
    EXPECT_EQ(swipes + pans, 0);
    script.Stroke({{0, 0}, {0, 3}});
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(pans, 1);
}

TEST(Gestures, CallbackMayStartAnotherEngineSystem) {
    // Gesture callbacks run inside the engine's start-of-frame pass over its systems; a throw handler
    // that brings up a system for the first time must not pull the list from under that pass.
    struct LateSystem : EngineSystem {
        explicit LateSystem(Engine&) {}
    };
    struct LaterSystem : EngineSystem {
        explicit LaterSystem(Engine&) {}
    };
    TouchScript script;
    auto swipe = script.gestures.AddSwipe();
    // Two different system types make the list grow twice within one callback.
    Connection c = swipe->recognized.Connect([&](const SwipeEvent&) {
        script.engine.System<LateSystem>();
        script.engine.System<LaterSystem>();
    });
    script.Stroke({{0, 0}, {0, 3}});
    EXPECT_NE(script.engine.FindSystem<LaterSystem>(), nullptr);
}
