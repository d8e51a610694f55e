/*
 * Checks two components that act once, a set number of seconds after their object is activated:
 * one makes a button interactable, the other deactivates its object. A table of helpers hides the
 * difference, so the same timing tests run on both. Each test builds an inactive object, activates
 * it, and counts frames until the effect appears.
 */
#include "game/ui/ButtonDelayedInteractionActivator.h"
#include "game/ui/DelayedObjectDeactivatorInSeconds.h"

#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using game::ButtonDelayedInteractionActivator;
using game::DelayedObjectDeactivatorInSeconds;

namespace {

// A sixteenth of a second is exact in binary, so 16 frames add up to exactly one second and the
// frame counts below have no rounding slack.
constexpr float FRAME = 1.0f / 16.0f;

// Both helpers act once after a delay that belongs to the current activation of their object; the
// fixture drives either through the same steps and reads whether it has acted.
struct Helper {
    const char* name;
    std::function<void(GameObject&, int delay)> attach;
    std::function<bool(const GameObject&)> acted;
};

// The button activator must stay first, because the last test picks it by index 0.
const Helper HELPERS[] = {
    {"button activator",
     [](GameObject& o, int delay) {
         o.AddComponent<Button>().interactable = false;
         o.AddComponent<ButtonDelayedInteractionActivator>().delayTimeToActivateButton = delay;
     },
     [](const GameObject& o) { return o.GetComponent<Button>()->interactable; }},
    {"object deactivator",
     [](GameObject& o, int delay) {
         o.AddComponent<DelayedObjectDeactivatorInSeconds>().delayTimeToDeactivate = delay;
     },
     [](const GameObject& o) { return !o.activeSelf(); }},
};

struct DelayFixture {
    DelayFixture(const Helper& helper, int delay) : helper(helper) {
        e.fixedFrameTime = FRAME;
        e.Step(FRAME);
        e.Build([&] {
            object = &e.CreateObject("panel");
            // The object is inactive before the helper is attached, so the delay starts at the
            // test's own SetActive(true). Until then the deactivator's acted check already reads
            // true, so Acted() means something only after activation.
            object->SetActive(false);
            helper.attach(*object, delay);
        });
    }
    bool Acted() const { return helper.acted(*object); }
    const Helper& helper;
    Engine e;
    GameObject* object = nullptr;
};

} // namespace

TEST(DelayedActivation, ActsOnceTheDelayOfThisActivationHasPassed) {
    struct Case {
        int delay;
        int framesBefore; // frames after activation that must pass with nothing done
    };
    // A delay of n seconds acts on frame 16 * n: 1 leaves 15 idle frames and acts on the 16th, 3
    // leaves 47 and acts on the 48th. A delay of 0 acts on the first frame.
    const Case cases[] = {{0, 0}, {1, 15}, {3, 47}};
    for (const Helper& helper : HELPERS)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << helper.name << ", delay " << c.delay);
            DelayFixture f(helper, c.delay);
            f.object->SetActive(true);
            EXPECT_FALSE(f.Acted()); // a delay of 0 still waits for the next frame
            for (int i = 0; i < c.framesBefore; ++i)
                f.e.Step(FRAME);
            EXPECT_FALSE(f.Acted());
            f.e.Step(FRAME);
            EXPECT_TRUE(f.Acted());
        }
}

TEST(DelayedActivation, DeactivationEndsTheWaitAndTheNextActivationStartsAfresh) {
    for (const Helper& helper : HELPERS) {
        SCOPED_TRACE(helper.name);
        DelayFixture f(helper, 1);
        f.object->SetActive(true);
        // 0.75 seconds is 12 of the 16 frames needed. If the two active spans were added together,
        // the second would pass one second and act too early; starting afresh, it needs the last
        // 0.25 as well.
        f.e.Run(0.75);
        f.object->SetActive(false);
        f.e.Run(2);
        f.object->SetActive(true);
        f.e.Run(0.75);
        EXPECT_FALSE(f.Acted());
        f.e.Run(0.25);
        EXPECT_TRUE(f.Acted());
    }
}

TEST(DelayedActivation, DisablingTheComponentAlsoEndsTheWait) {
    for (const Helper& helper : HELPERS) {
        SCOPED_TRACE(helper.name);
        DelayFixture f(helper, 1);
        f.object->SetActive(true);
        // The Button is left enabled, so only the helper's own switch is tested while its object
        // stays active.
        for (auto& component : f.object->components())
            if (!dynamic_cast<Button*>(component.get())) component->SetEnabled(false);
        f.e.Run(2);
        EXPECT_FALSE(f.Acted());
    }
}

TEST(DelayedActivation, TheButtonIsNeverSwitchedOff) {
    DelayFixture f(HELPERS[0], 1);
    // The button is already interactable when the delay runs out, so a helper that toggled the
    // flag instead of setting it would fail here.
    f.object->GetComponent<Button>()->interactable = true;
    f.object->SetActive(true);
    f.e.Run(2);
    EXPECT_TRUE(f.Acted());
}
