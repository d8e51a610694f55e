// The ten-ball frame (physics and game logic) as a program of its own, built alike for the desktop and
// the browser, so that the two can be compared on one machine:
//   build/release/bench/dribbix_ten_balls [FRAMES]
//   node build/web/game/bench/dribbix_ten_balls.js [FRAMES]
// Prints the median frame in microseconds and a checksum of where the balls ended, which is the same
// in both when they compute alike.
#include "engine/core/Log.h"
#include "tests/support/TenBallsInFlight.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    engine::Log::SetStderr(false);
    shot_testing::TenBallsInFlight scene;
    std::vector<double> times;
    times.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        if (scene.LaunchDue()) scene.Launch();
        const auto start = std::chrono::steady_clock::now();
        scene.Step();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    std::printf("ten balls in flight: %d frames, median frame %.1f us, balls at %.6f\n", frames,
                times[times.size() / 2], scene.Checksum());
    return 0;
}
