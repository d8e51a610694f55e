/*
 * Tests the widget components by calling them directly, without a pointer. Each test builds an
 * engine, adds a component to an object, connects a listener where the widget has one, and
 * compares both the state and the number of notifications. Many checks are about silence: a widget
 * that is switched off, or a value that does not change, must not call its listeners. The layout
 * tests set the screen size first, since the canvas rectangle is derived from it.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

TEST(Button, ClicksOnlyWhileInteractableAndActive) {
    struct Case {
        const char* name;
        bool interactable, objectActive, parentActive, enabled, clicked;
    };
    // After the ready row, each case turns off exactly one of the four conditions, so a failure
    // points at the condition that was ignored.
    const Case cases[] = {
        {"ready", true, true, true, true, true},
        {"not interactable", false, true, true, true, false},
        {"object inactive", true, false, true, true, false},
        {"parent inactive", true, true, false, true, false},
        {"component disabled", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto& parent = e.CreateObject("panel");
        auto& button = e.CreateObject("button", &parent).AddComponent<Button>();
        int clicks = 0;
        auto connection = button.onClick.Connect([&] { ++clicks; });
        button.interactable = c.interactable;
        button.gameObject().SetActive(c.objectActive);
        // The button's own flag stays on in the parent case, so the click has to look up the
        // hierarchy as well.
        parent.SetActive(c.parentActive);
        button.SetEnabled(c.enabled);
        // Click returns whether it went through, and that has to agree with what the listener saw.
        EXPECT_EQ(button.Click(), c.clicked);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    }
}

TEST(Slider, ClampsAndNotifiesOnlyOnChange) {
    struct Case {
        const char* name;
        float start, set, expected;
        int notifications;
    };
    // The range is -1 to 2. The comparison with the old value comes after clamping: 9 becomes 2,
    // which the slider already holds, so nobody is told. NaN leaves the value as it was.
    const Case cases[] = {
        {"inside", 0.2f, 0.5f, 0.5f, 1},
        {"above the range", 0.2f, 7.0f, 2.0f, 1},
        {"below the range", 0.2f, -3.0f, -1.0f, 1},
        {"same value", 0.5f, 0.5f, 0.5f, 0},
        {"clamped to where it is", 2.0f, 9.0f, 2.0f, 0},
        {"not a number", 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto& slider = e.CreateObject("slider").AddComponent<Slider>();
        slider.minValue = -1;
        slider.maxValue = 2;
        // Set after the range, because SetValue clamps and a start of 2 needs its maximum in
        // place. It comes before the listener is connected, so it is not counted.
        slider.SetValue(c.start);
        std::vector<float> seen;
        auto connection = slider.onValueChanged.Connect([&](float v) { seen.push_back(v); });
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected);
        ASSERT_EQ(int(seen.size()), c.notifications);
        if (!seen.empty()) {
            EXPECT_FLOAT_EQ(seen[0], c.expected);
        }
        // The share of the range from -1 to 2, which is 3 long: 0.5 gives 0.5, 2 gives 1 and -1
        // gives 0.
        EXPECT_FLOAT_EQ(slider.normalizedValue(), (c.expected + 1) / 3);
    }
}

TEST(Slider, ReleaseReachesListenersOnlyWhileInteractable) {
    Engine e;
    auto& slider = e.CreateObject("slider").AddComponent<Slider>();
    int releases = 0;
    auto connection = slider.onRelease.Connect([&] { ++releases; });
    // Release returns whether the listeners were told; the refused call below must leave the count
    // at 1.
    EXPECT_TRUE(slider.Release());
    slider.interactable = false;
    EXPECT_FALSE(slider.Release());
    EXPECT_EQ(releases, 1);
}

TEST(EventTrigger, FiresTheEntriesOfTheEventOnlyWhileActive) {
    Engine e;
    auto& trigger = e.CreateObject("item").AddComponent<EventTrigger>();
    int clicks = 0, downs = 0;
    auto c1 = trigger.Add(EventTriggerType::PointerClick).callback->Connect([&] { ++clicks; });
    auto c2 = trigger.Add(EventTriggerType::PointerDown).callback->Connect([&] { ++downs; });
    EXPECT_TRUE(trigger.Fire(EventTriggerType::PointerClick));
    // No entry was added for Drag, so nothing fires and the result is false.
    EXPECT_FALSE(trigger.Fire(EventTriggerType::Drag));
    trigger.gameObject().SetActive(false);
    EXPECT_FALSE(trigger.Fire(EventTriggerType::PointerClick));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 0);
}

TEST(RectBox, LaysOutFromTheCanvasDown) {
    Engine e;
    e.screen().width = 1000;
    e.screen().height = 2200; // taller than the phone's shape: the canvas is the whole screen
    auto& canvas = e.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    // An object without a box fills its parent, so the panel's box is taken from the canvas.
    auto& holder = e.CreateObject("holder", &canvas);
    auto& panel = e.CreateObject("panel", &holder).AddComponent<RectBox>();
    panel.anchorMin = {0.5f, 0.0f};
    panel.anchorMax = {1.0f, 0.5f};
    auto& button = e.CreateObject("button", &panel.gameObject()).AddComponent<RectBox>();
    // With both anchors on one point the size comes from the offsets alone. The middle of the
    // panel is (750, 550), so the button spans x 700 to 800 and y 530 to 570.
    button.anchorMin = button.anchorMax = {0.5f, 0.5f};
    button.offsetMin = {-50, -20};
    button.offsetMax = {50, 20};

    const RectBox::Rect p = panel.ScreenRect();
    EXPECT_FLOAT_EQ(p.x, 500);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.width, 500);
    EXPECT_FLOAT_EQ(p.height, 1100);
    const RectBox::Rect b = button.ScreenRect();
    EXPECT_FLOAT_EQ(b.x, 700);
    EXPECT_FLOAT_EQ(b.y, 530);
    EXPECT_FLOAT_EQ(b.width, 100);
    EXPECT_FLOAT_EQ(b.height, 40);
}

TEST(RectBox, AScreenWiderThanAPhoneKeepsAPortraitColumnAtItsCentre) {
    struct Case {
        int width, height;
        RectBox::Rect canvas;
    };
    // The phone's shape is 1080 to 2340. At a height of 1080 the column is 1080 × 1080 / 2340 =
    // 498.46 wide, and half of the remaining width, 920.77, lies on its left.
    const Case cases[] = {
        {1080, 2340, {0, 0, 1080, 2340}},
        {540, 1170, {0, 0, 540, 1170}},
        {1000, 2600, {0, 0, 1000, 2600}}, // narrower than a phone: the whole screen
        {2340, 1080, {920.7692f, 0, 498.4615f, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine e;
        e.screen().width = c.width;
        e.screen().height = c.height;
        e.CreateObject("canvas").AddComponent<Canvas>();
        // No anchors are set: a new box is expected to fill its parent, so its rectangle shows the
        // canvas's own.
        auto& full = e.CreateObject("full", e.Find("canvas")).AddComponent<RectBox>();
        const RectBox::Rect r = full.ScreenRect();
        EXPECT_NEAR(r.x, c.canvas.x, 0.01f);
        EXPECT_NEAR(r.width, c.canvas.width, 0.01f);
        EXPECT_NEAR(r.height, c.canvas.height, 0.01f);
    }
}

TEST(SnapList, ReportsTheCentredItemWhileDraggingAndStaysInTheList) {
    Engine e;
    auto& list = e.CreateObject("carousel").AddComponent<SnapList>();
    // Four items give positions 0 to 3. Drag counts in items, so no canvas or screen size is
    // needed here.
    list.itemCount = 4;
    std::vector<int> reports;
    auto connection = list.onSelected.Connect([&](int i) { reports.push_back(i); });
    list.Drag(0.4f); // still nearest the first item
    list.Drag(0.2f); // past half way: the second is centred
    // Settles from 0.6 to 1. That item was already reported during the drag, so no second report
    // follows.
    list.Release();
    EXPECT_FLOAT_EQ(list.position(), 1.0f);
    list.Drag(10.0f); // held at the last item
    // Held at the first item, which gives the report of 0.
    list.SnapTo(-5);
    list.SnapTo(0); // already there: no report
    EXPECT_EQ(reports, (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(list.selected(), 0);
}

TEST(Animator, RecordsTriggersWithGameTime) {
    Engine e;
    auto& animator = e.CreateObject("panel").AddComponent<Animator>();
    e.Step(0.05f);
    animator.SetTrigger("Open");
    e.Step(0.05f);
    // Played between the two triggers, so the checks show that it neither counts as "Open" nor
    // ends up as the last entry.
    animator.Play("Idle");
    animator.SetTrigger("Open");
    EXPECT_EQ(animator.Count("Open"), 2);
    ASSERT_NE(animator.last(), nullptr);
    EXPECT_EQ(animator.last()->name, "Open");
    // Entries are kept oldest first. The time is a sum of float steps, so it is compared with a
    // tolerance.
    EXPECT_NEAR(animator.fired()[0].time, 0.05, 1e-6);
    EXPECT_NEAR(animator.last()->time, 0.10, 1e-6);
    // A bool that was never set reads as false.
    EXPECT_FALSE(animator.GetBool("Shown"));
    animator.SetBool("Shown", true);
    EXPECT_TRUE(animator.GetBool("Shown"));
}
