/*
 * Drives pointer gestures through PointerRouter into small scenes and checks what the buttons,
 * sliders and snap lists make of them, then checks the rectangles that CollectUiElements lays out.
 * Each scene hangs its widgets under a canvas by anchors, and the expected pixels come from those
 * anchors on a 1080 × 2340 screen. A gesture is a run of Began, Moved and Ended calls on one
 * router, which has to live through the whole gesture.
 */
#include "engine/ui/PointerRouter.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using engine::TouchPhase;

// Sets only the anchors, which are fractions of the parent's rectangle: 0.4 to 0.6 across a 1080
// wide canvas gives x 432 to 648. The result refers to an object made by the engine, so it must
// not be used after the engine is gone.
engine::GameObject& Widget(engine::Engine& e, const char* name, engine::GameObject* parent,
                           glm::vec2 anchorMin, glm::vec2 anchorMax) {
    engine::GameObject& o = e.CreateObject(name, parent);
    auto& box = o.AddComponent<engine::RectBox>();
    box.anchorMin = anchorMin;
    box.anchorMax = anchorMax;
    return o;
}

// A canvas with one button in the middle of the 1080 × 2340 screen (x 432..648, y 1053..1287).
struct ButtonScene {
    // Declared first so that it is destroyed last, after the connection below. The member shares
    // its name with the namespace, but a name before :: is never looked up as a variable, so
    // engine::Canvas still works.
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* button = nullptr;
    int clicks = 0;
    engine::Connection clicked;

    ButtonScene() {
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        button = &Widget(engine, "Play", canvas, {0.4f, 0.45f}, {0.6f, 0.55f});
        button->AddComponent<engine::Image>();
        // The handler captures this, so a scene has to stay where it was built and must not be
        // copied or moved.
        clicked = button->AddComponent<engine::Button>().onClick.Connect([this] { ++clicks; });
    }
    // Plays one whole gesture on a router of its own, so no press carries over to a later call.
    // The move goes to the midpoint: from the centre to (540, 300) that is (540, 735), already
    // below the button's lower edge at 1053.
    void Click(glm::vec2 down, glm::vec2 up) {
        PointerRouter router(engine);
        router.Pointer(TouchPhase::Began, down);
        router.Pointer(TouchPhase::Moved, (down + up) / 2.0f);
        router.Pointer(TouchPhase::Ended, up);
    }
};

TEST(PointerRouter, ButtonsClickWhenPressedAndReleasedOverThem) {
    const glm::vec2 centre(540, 1170), outside(540, 300);
    struct Case {
        const char* what;
        std::function<void(ButtonScene&)> arrange;
        glm::vec2 down, up;
        int clicks;
    };
    // Arrange changes the finished scene just before the gesture. The panels are siblings made
    // after the button and so lie over it, while the label is the button's child, so a press on it
    // can climb to the button.
    const Case cases[] = {
        {"press and release on it", [](ButtonScene&) {}, centre, centre, 1},
        {"slide off before release", [](ButtonScene&) {}, centre, outside, 0},
        {"slide on from outside", [](ButtonScene&) {}, outside, centre, 0},
        {"a panel image over it blocks",
         [](ButtonScene& s) {
             Widget(s.engine, "Panel", s.canvas, {0, 0}, {1, 1}).AddComponent<engine::Image>();
         },
         centre, centre, 0},
        {"a panel image that is no raycast target lets it through",
         [](ButtonScene& s) {
             Widget(s.engine, "Panel", s.canvas, {0, 0}, {1, 1}).AddComponent<engine::Image>().raycastTarget =
                 false;
         },
         centre, centre, 1},
        {"its label's image passes the press up to it",
         [](ButtonScene& s) {
             Widget(s.engine, "Label", s.button, {0, 0}, {1, 1}).AddComponent<engine::Image>();
         },
         centre, centre, 1},
        {"inactive", [](ButtonScene& s) { s.button->SetActive(false); }, centre, centre, 0},
        {"not interactable",
         [](ButtonScene& s) { s.button->GetComponent<engine::Button>()->interactable = false; }, centre,
         centre, 0},
        {"a canvas made later but sorted below does not cover it",
         [](ButtonScene& s) {
             auto& low = s.engine.CreateObject("LowCanvas");
             low.AddComponent<engine::Canvas>().sortingOrder = -1;
             Widget(s.engine, "LowPanel", &low, {0, 0}, {1, 1}).AddComponent<engine::Image>();
         },
         centre, centre, 1},
        {"a canvas sorted above covers it",
         [](ButtonScene& s) {
             auto& high = s.engine.CreateObject("HighCanvas");
             high.AddComponent<engine::Canvas>().sortingOrder = 1;
             Widget(s.engine, "HighPanel", &high, {0, 0}, {1, 1}).AddComponent<engine::Image>();
             // Sets the order explicitly, so the case compares 1 with 0 and does not lean on the
             // default.
             s.canvas->GetComponent<engine::Canvas>()->sortingOrder = 0;
         },
         centre, centre, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case keeps click counts and added objects apart.
        ButtonScene scene;
        c.arrange(scene);
        scene.Click(c.down, c.up);
        EXPECT_EQ(scene.clicks, c.clicks);
    }
}

TEST(PointerRouter, EveryPressIsAlsoATouch) {
    ButtonScene scene;
    std::vector<TouchPhase> phases;
    auto& input = scene.engine.System<engine::Input>();
    // Connected before the gesture, and one Step runs before the comparison, so touches delivered
    // during that step are counted too.
    auto seen = input.touchEvent.Connect([&](const engine::Touch& t) { phases.push_back(t.phase); });
    // The pointer slides off the button, so this gesture makes no click, yet all three phases must
    // still be reported.
    scene.Click({540, 1170}, {540, 300});
    scene.engine.Step(1.0f / 60);
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

TEST(PointerRouter, SlidersFollowThePointerAndReleaseOnce) {
    engine::Engine e;
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // A wide slider across the lower half: x 108..972.
    auto& wide = Widget(e, "Wide", &canvas, {0.1f, 0.1f}, {0.9f, 0.15f}).AddComponent<engine::Slider>();
    // A tall one at the right edge: y 1170..2106.
    auto& tall = Widget(e, "Tall", &canvas, {0.9f, 0.5f}, {1.0f, 0.9f}).AddComponent<engine::Slider>();
    // A range other than 0 to 1 shows that the position is mapped onto minValue and maxValue.
    tall.minValue = 2;
    tall.maxValue = 4;
    int releases = 0;
    auto released = wide.onRelease.Connect([&] { ++releases; });

    PointerRouter router(e);
    // The track is 864 wide, so a quarter of the way along is x 324. The y of 300 lies within the
    // slider's 234 to 351.
    router.Pointer(TouchPhase::Began, {108 + 864 * 0.25f, 300});
    EXPECT_FLOAT_EQ(wide.value(), 0.25f);
    router.Pointer(TouchPhase::Moved, {108 + 864 * 0.75f, 2000}); // off the slider: it keeps following
    EXPECT_FLOAT_EQ(wide.value(), 0.75f);
    // Far past the right end at 972, so the value stops at the maximum.
    router.Pointer(TouchPhase::Moved, {5000, 300});
    EXPECT_FLOAT_EQ(wide.value(), 1.0f);
    router.Pointer(TouchPhase::Ended, {5000, 300});
    EXPECT_EQ(releases, 1);

    // Halfway up is y 1638, and half of the range 2 to 4 is 3. The test sets no direction: a box
    // 108 wide and 936 high is expected to run vertically.
    router.Pointer(TouchPhase::Began, {1030, 1170 + 936 * 0.5f});
    EXPECT_FLOAT_EQ(tall.value(), 3.0f); // bottom to top
    router.Pointer(TouchPhase::Ended, {1030, 1170 + 936 * 0.5f});
    // Still 1, because only the wide slider has a listener and letting go of the tall one must not
    // reach it.
    EXPECT_EQ(releases, 1);
}

TEST(PointerRouter, SnapListScrollsByItemsAndSettles) {
    engine::Engine e;
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& listObject = Widget(e, "Balls", &canvas, {0, 0.4f}, {1, 0.6f});
    auto& list = listObject.AddComponent<engine::SnapList>();
    list.itemCount = 6;
    std::vector<int> reports;
    auto selected = list.onSelected.Connect([&](int i) { reports.push_back(i); });
    for (int i = 0; i < 6; ++i)
        Widget(e, "Ball", &listObject, {0.3f, 0}, {0.7f, 1});

    // Width of one item in pixels; the list spans the full 1080, so drags below can be given in
    // items.
    const float item = 1080 * SNAP_ITEM_WIDTH;
    PointerRouter router(e);
    router.Pointer(TouchPhase::Began, {900, 1170});
    router.Pointer(TouchPhase::Moved, {900 - item * 1.2f, 1170}); // pulled left: later items come in
    router.Pointer(TouchPhase::Moved, {900 - item * 2.4f, 1170});
    router.Pointer(TouchPhase::Ended, {900 - item * 2.4f, 1170});
    // Pulled by 1.2 items the nearest is 1, and by 2.4 it is 2. Letting go settles from 2.4 to
    // exactly 2 and adds no further report.
    EXPECT_EQ(reports, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(list.position(), 2.0f);

    // The items are drawn side by side, the selected one centred.
    const auto elements = CollectUiElements(e);
    const auto& balls = listObject.children();
    // The anchors alone put each ball at x 324. The scroll shifts them so that the selected third
    // one stands there and the fourth lies one item to its right.
    EXPECT_FLOAT_EQ(FindElement(elements, balls[2])->rect.x, 1080 * 0.3f);
    EXPECT_FLOAT_EQ(FindElement(elements, balls[3])->rect.x, 1080 * 0.3f + item);
}

TEST(UiLayout, ScaledBarsShrinkTowardsTheirStart) {
    engine::Engine e;
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& bar = Widget(e, "TimeBar", &canvas, {0.1f, 0.9f}, {0.9f, 0.95f});
    auto& star = Widget(e, "Star", &canvas, {0.4f, 0.4f}, {0.6f, 0.6f});
    auto& point = Widget(e, "Point", &star, {0, 0}, {0.5f, 0.5f});
    // Only x is scaled, so the left edge stays at 108 and the width drops from 864 to 216.
    bar.transform().localScale = {0.25f, 1, 1};
    // Both axes are scaled alike: the star shrinks from 432..648 to 486..594, still centred on
    // 540. Its child covers the left half of that, x 486 to 540.
    star.transform().localScale = {0.5f, 0.5f, 1};

    const auto elements = CollectUiElements(e);
    const auto* b = FindElement(elements, &bar);
    EXPECT_FLOAT_EQ(b->rect.x, 108);
    EXPECT_FLOAT_EQ(b->rect.width, 864 * 0.25f);
    const auto* s = FindElement(elements, &star);
    EXPECT_FLOAT_EQ(s->rect.x + s->rect.width / 2, 540); // uniform scale keeps the centre
    EXPECT_FLOAT_EQ(s->rect.width, 216 * 0.5f);
    const auto* p = FindElement(elements, &point); // the child goes with its parent's scale
    EXPECT_FLOAT_EQ(p->rect.x, s->rect.x);
    EXPECT_FLOAT_EQ(p->rect.width, s->rect.width / 2);
}

} // namespace
} // namespace engine
