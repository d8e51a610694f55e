/*
 * Plays strokes of known length, shape, angle and duration and checks whether a swipe is reported
 * and with what distance, direction and velocity. Positions are in centimetres with y pointing up,
 * and TouchScript turns them into screen points. A stroke is judged while the finger is still
 * moving, so a swipe is reported at the first point that meets the limits and not at the lift,
 * unless the lift brings the qualifying movement.
 */
#include "tests/input/TouchScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;
using testing_input::TouchScript;

namespace {

struct SwipeLog {
    std::vector<SwipeEvent> events;
    Connection connection;
    explicit SwipeLog(SwipeRecognizer& r)
        : connection(r.recognized.Connect([this](const SwipeEvent& e) { events.push_back(e); })) {}
};

// A stroke of the given straight length (cm) that bows out sideways halfway, so its path is
// pathRatio times as long. Neither half alone is long enough to count.
std::vector<glm::vec2> Bowed(float lengthCm, float pathRatio) {
    // Each half is the long side of a right triangle. For 3 cm and a ratio of 1.1 the bow is 1.5 *
    // sqrt(0.21) = 0.69 cm, each half is 1.65 cm and the path 3.3 cm. The ratio must be at least
    // 1, or the root has no real value.
    const float half = lengthCm / 2.0f;
    return {{0, 0}, {half * std::sqrt(pathRatio * pathRatio - 1.0f), half}, {0, lengthCm}};
}

std::vector<glm::vec2> StraightAt(float degreesClockwiseFromUp, float lengthCm) {
    // Sine gives x and cosine y because the angle starts at straight up and turns clockwise: 0
    // degrees is (0, length) and 90 is (length, 0).
    const float a = glm::radians(degreesClockwiseFromUp);
    return {{0, 0}, {lengthCm * std::sin(a), lengthCm * std::cos(a)}};
}

} // namespace

TEST(SwipeRecognizer, ReportsOnlyStrokesWithinTheLengthAndStraightnessLimits) {
    struct Case {
        std::string name;
        float dpi;
        std::vector<glm::vec2> cm;
        TouchPhase lastPhase;
        bool reported;
    };
    // Both limits are inclusive, at 2 cm and 10 cm, and hold with or without a known density. In
    // the last case the end lies only 5 cm from the start, but the path is 12 + 7 = 19 cm, far
    // more than the straightness limit allows.
    const Case cases[] = {
        {"1.9 cm with density", 440, {{0, 0}, {0, 1.9f}}, TouchPhase::Moved, false},
        {"2.0 cm with density", 440, {{0, 0}, {0, 2.0f}}, TouchPhase::Moved, true},
        {"10 cm with density", 440, {{0, 0}, {0, 10.0f}}, TouchPhase::Moved, true},
        {"10.1 cm with density", 440, {{0, 0}, {0, 10.1f}}, TouchPhase::Moved, false},
        {"1.9 cm without density", 0, {{0, 0}, {0, 1.9f}}, TouchPhase::Moved, false},
        {"2.0 cm without density", 0, {{0, 0}, {0, 2.0f}}, TouchPhase::Moved, true},
        {"10 cm without density", 0, {{0, 0}, {0, 10.0f}}, TouchPhase::Moved, true},
        {"10.1 cm without density", 0, {{0, 0}, {0, 10.1f}}, TouchPhase::Moved, false},
        {"path 1.1 times the distance", 440, Bowed(3, 1.1f), TouchPhase::Moved, true},
        {"path 1.15 times the distance", 440, Bowed(3, 1.15f), TouchPhase::Moved, false},
        {"reported when the finger lifts", 440, {{0, 0}, {0, 3}}, TouchPhase::Ended, true},
        {"a canceled touch is no swipe", 440, {{0, 0}, {0, 3}}, TouchPhase::Canceled, false},
        {"overshot 10 cm, then back: the path is too long",
         440,
         {{0, 0}, {0, 12}, {0, 5}},
         TouchPhase::Moved,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchScript script(c.dpi);
        auto swipe = script.gestures.AddSwipe();
        SwipeLog log(*swipe);
        script.Stroke(c.cm, c.lastPhase);
        ASSERT_EQ(log.events.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            // The distance is the straight line from start to end, not the path: the bowed stroke
            // must give 3 cm, not 3.3.
            EXPECT_NEAR(log.events[0].distanceCm, glm::length(c.cm.back() - c.cm.front()), 1e-3);
            EXPECT_EQ(log.events[0].startPoint, script.At(c.cm.front()));
            EXPECT_EQ(log.events[0].endPoint, script.At(c.cm.back()));
        }
    }
}

TEST(SwipeRecognizer, DirectionIsOneOfEightSectorsWithUpWithin22Point5Degrees) {
    struct Case {
        float degrees; // clockwise from straight up
        SwipeDirection direction;
    };
    // Each sector is 45 degrees wide and centred on its direction, so borders lie at 22.5, 67.5,
    // 157.5 and so on. The angles keep 0.1 degrees away from a border, since rounding would decide
    // a stroke exactly on it.
    const Case cases[] = {
        {0, SwipeDirection::Up},          {22.4f, SwipeDirection::Up},
        {-22.4f, SwipeDirection::Up},     {22.6f, SwipeDirection::UpRight},
        {-22.6f, SwipeDirection::UpLeft}, {45, SwipeDirection::UpRight},
        {67.6f, SwipeDirection::Right},   {90, SwipeDirection::Right},
        {135, SwipeDirection::DownRight}, {180, SwipeDirection::Down},
        {225, SwipeDirection::DownLeft},  {270, SwipeDirection::Left},
        {315, SwipeDirection::UpLeft},    {157.4f, SwipeDirection::DownRight},
        {157.6f, SwipeDirection::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        TouchScript script;
        auto swipe = script.gestures.AddSwipe();
        SwipeLog log(*swipe);
        script.Stroke(StraightAt(c.degrees, 3));
        ASSERT_EQ(log.events.size(), 1u);
        EXPECT_EQ(log.events[0].direction, c.direction);
    }
}

TEST(SwipeRecognizer, VelocityIsDistanceOverTimeSinceTouchDown) {
    struct Case {
        std::string name;
        float cmPerFrame;
        int movingFrames; // 0: down and moved within one frame
        float frameSeconds;
        float velocity;
    };
    // In the first case 8 moves of 0.25 cm make 2 cm in 8/64 s, which is 16 cm/s. In the last one
    // touch-down and move share a frame, so no time has passed between them. The frame's own
    // length stands in, 2 / (1/32) = 64, and avoids a division by zero.
    const Case cases[] = {
        {"first 2 cm take 1/8 s", 0.25f, 8, 1.0f / 64, 16},
        {"first 2 cm take 1/32 s", 1.0f, 2, 1.0f / 64, 64},
        {"down and 2 cm within one frame of 1/32 s", 2.0f, 0, 1.0f / 32, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchScript script;
        // Has to be set before the first frame runs, as the expected velocity is worked out from
        // it.
        script.frameSeconds = c.frameSeconds;
        auto swipe = script.gestures.AddSwipe();
        SwipeLog log(*swipe);
        script.Queue(TouchPhase::Began, {0, 0});
        if (c.movingFrames == 0) script.Queue(TouchPhase::Moved, {0, c.cmPerFrame});
        script.Frame();
        // Counting from 1 puts the first move one frame after the touch-down, so the number of
        // moves is also the number of frames elapsed.
        for (int i = 1; i <= c.movingFrames; ++i) {
            script.Queue(TouchPhase::Moved, {0, c.cmPerFrame * float(i)});
            script.Frame();
        }
        ASSERT_EQ(log.events.size(), 1u);
        EXPECT_NEAR(log.events[0].velocity, c.velocity, 1e-2);
    }
}

TEST(SwipeRecognizer, ReportsOncePerTouchAndEachFingerOnItsOwn) {
    TouchScript script;
    auto swipe = script.gestures.AddSwipe();
    SwipeLog log(*swipe);
    std::vector<glm::vec2> up, right;
    // Both strokes run 8 cm in steps of 0.5 cm and so reach the 2 cm minimum at step 4. The
    // remaining 6 cm would be enough for more swipes if a touch could report twice.
    for (int i = 0; i <= 16; ++i) {
        up.push_back({0, 0.5f * float(i)});
        right.push_back({0.5f * float(i), -3});
    }
    script.Stroke(up, TouchPhase::Ended);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_NEAR(log.events[0].distanceCm, 2.0f, 1e-3) << "reported as soon as it qualified";

    // Two fingers at once, one of them reaching 2 cm a frame later.
    for (size_t i = 0; i < up.size(); ++i) {
        const TouchPhase phase = i == 0 ? TouchPhase::Began : TouchPhase::Moved;
        script.Queue(phase, up[i], 1);
        // The second finger trails by one step: at step 4 it has moved 1.5 cm and at step 5 it
        // reaches 2 cm. That fixes the order of the two reports, which the checks below depend on.
        script.Queue(phase, right[i] + glm::vec2(i > 0 ? -0.5f : 0.0f, 0), 2);
        script.Frame();
    }
    // The log still holds the swipe of the first stroke, so the two new ones are at positions 1
    // and 2.
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[1].direction, SwipeDirection::Up);
    EXPECT_EQ(log.events[2].direction, SwipeDirection::Right);
}

TEST(SwipeRecognizer, HasNoTimeLimitUnlessOneIsSet) {
    struct Case {
        float timeLimitSeconds;
        bool reported;
    };
    // The stroke takes just over 3 s, so a limit of 1 s rejects it and one of 5 s lets it pass.
    // Zero means no limit, not a limit that nothing can meet.
    for (const Case c : {Case{0, true}, Case{1, false}, Case{5, true}}) {
        SCOPED_TRACE(c.timeLimitSeconds);
        TouchScript script;
        auto swipe = script.gestures.AddSwipe();
        swipe->timeLimitSeconds = c.timeLimitSeconds;
        SwipeLog log(*swipe);
        script.Queue(TouchPhase::Began, {0, 0});
        script.Frame();
        // The finger rests while the engine runs on, and this time counts towards the swipe.
        script.engine.Run(3.0);
        script.Queue(TouchPhase::Moved, {0, 3});
        script.Frame();
        ASSERT_EQ(log.events.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            // The wait of 3 s and the one frame that delivers the move add up to about 3.016 s, so
            // 3 cm give a little under 1 cm/s.
            EXPECT_NEAR(log.events[0].velocity, 3.0f / (3.0f + 1.0f / 64), 1e-2);
        }
    }
}
