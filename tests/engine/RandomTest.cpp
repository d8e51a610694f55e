/*
 * Draws 2000 numbers per range from a generator with a fixed seed and checks that each stays
 * within bounds, so a failure repeats on the next run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>

using engine::Random;

TEST(Random, IntegerDrawsExcludeTheTopAndFloatDrawsStayInside) {
    struct IntCase {
        int a, b;
        int low, high; // inclusive bounds every draw must meet
    };
    // The last case spans more values than an int can count, so computing b - a in int would
    // overflow.
    const IntCase ints[] = {
        {0, 1, 0, 0},
        {0, 3, 0, 2},
        {-5, -2, -5, -3},
        {7, 7, 7, 7},
        {9, 2, 9, 9}, // empty ranges give a
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
        Random random(3);
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(c.a, c.b);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
        }
    }
    struct FloatCase {
        float a, b;
    };
    const FloatCase floats[] = {{0, 1}, {-2, 2}, {4, 4}, {1, -1}};
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << "]");
        Random random(3);
        for (int i = 0; i < 2000; ++i) {
            const float v = random.Range(c.a, c.b);
            // Reversed bounds such as {1, -1} still span the whole interval here, whereas reversed
            // integer bounds give a.
            ASSERT_GE(v, std::min(c.a, c.b));
            ASSERT_LE(v, std::max(c.a, c.b));
        }
    }
}
