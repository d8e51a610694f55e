/*
 * Drags scripted fingers and compares the movement and end signals of a pan recognizer with
 * hand-worked values. A pan stays silent until the finger is far enough from its touch-down, then
 * reports movement as steps since the previous report, and signals an end only if it had begun.
 * The second test does the same for the centre of two fingers.
 */
#include "tests/input/TouchScript.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using testing_input::TouchScript;

namespace {

// The callbacks write into this object through its address, so it must not be copied or moved, and
// it must not outlive its use of the recognizer's signals.
struct PanLog {
    std::vector<PanEvent> changes;
    int ends = 0;
    Connection changed, ended;
    explicit PanLog(PanRecognizer& r)
        : changed(r.changed.Connect([this](const PanEvent& e) { changes.push_back(e); })),
          ended(r.ended.Connect([this] { ++ends; })) {}
};

} // namespace

TEST(PanRecognizer, ReportsEveryMoveOnceItPassedItsThresholdThenItsEnd) {
    struct Case {
        std::string name;
        float dpi;
        std::vector<glm::vec2> cm; // down, moves, then the lift point
        std::vector<glm::vec2> reportedCm;
        int ends;
    };
    // At 0.3 cm nothing is reported. At 0.5 cm the whole (0.5, 0) comes at once, then (0.2, 0.2).
    // The repeated point adds nothing, and the lift at 1.0 cm gives a last (0.3, 0) before the
    // end.
    const std::vector<glm::vec2> dragged = {{0, 0},       {0.3f, 0},    {0.5f, 0},
                                            {0.7f, 0.2f}, {0.7f, 0.2f}, {1.0f, 0.2f}};
    // The first case covers well over 0.5 cm of path but is never that far from its start, so the
    // threshold applies to the distance and not to the path.
    const Case cases[] = {
        {"back and forth under 0.5 cm", 440, {{0, 0}, {0.4f, 0}, {-0.4f, 0}, {0.49f, 0}, {0, 0}}, {}, 0},
        {"with density: the first report holds all since touch-down, a lift moves once more",
         440,
         dragged,
         {{0.5f, 0}, {0.2f, 0.2f}, {0.3f, 0}},
         1},
        {"without density", 0, dragged, {{0.5f, 0}, {0.2f, 0.2f}, {0.3f, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchScript script(c.dpi);
        auto pan = script.gestures.AddPan();
        PanLog log(*pan);
        script.Stroke(c.cm, TouchPhase::Ended);
        ASSERT_EQ(log.changes.size(), c.reportedCm.size());
        for (size_t i = 0; i < c.reportedCm.size(); ++i) {
            EXPECT_NEAR(log.changes[i].deltaTranslationCm.x, c.reportedCm[i].x, 1e-4);
            EXPECT_NEAR(log.changes[i].deltaTranslationCm.y, c.reportedCm[i].y, 1e-4);
            EXPECT_NEAR(log.changes[i].deltaTranslation.x, c.reportedCm[i].x * script.PixelsPerCentimetre(),
                        1e-2);
            EXPECT_NEAR(log.changes[i].deltaTranslation.y, c.reportedCm[i].y * script.PixelsPerCentimetre(),
                        1e-2);
        }
        EXPECT_EQ(log.ends, c.ends);
    }
}

TEST(PanRecognizer, WithTwoTouchesFollowsTheirCentreAndIgnoresTheSecondFingerLanding) {
    TouchScript script;
    auto pan = script.gestures.AddPan();
    pan->minimumTouches = 2;
    PanLog log(*pan);
    script.Stroke({{0, 0}, {2, 0}}); // alone, a single finger does not pan
    script.Queue(TouchPhase::Began, {0, 3}, 1);
    script.Frame();
    EXPECT_TRUE(log.changes.empty()) << "the centre jumped, but nothing moved";

    // The centre starts at (1, 1.5). The first move takes it to (1, 2) and the second to (1, 2.5),
    // so each finger's move of 1 cm counts as half a centimetre and gives its own report.
    script.Queue(TouchPhase::Moved, {2, 1}, 0);
    script.Queue(TouchPhase::Moved, {0, 4}, 1);
    script.Frame();
    ASSERT_EQ(log.changes.size(), 2u);
    EXPECT_NEAR(log.changes[0].deltaTranslationCm.y, 0.5f, 1e-4);
    EXPECT_NEAR(log.changes[1].deltaTranslationCm.y, 0.5f, 1e-4);

    // The finger lifts where it already was, so no movement is added. Falling below two touches is
    // what ends the pan.
    script.Queue(TouchPhase::Ended, {0, 4}, 1);
    script.Frame();
    EXPECT_EQ(log.ends, 1);
    script.Queue(TouchPhase::Moved, {4, 1}, 0);
    script.Frame();
    EXPECT_EQ(log.changes.size(), 2u) << "one finger left";
}
