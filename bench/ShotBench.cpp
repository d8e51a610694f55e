// Figures of the shot on the real hoop, ball and physics (not timed tests):
//   BM_AssistedBasketShare/<size>   share of baskets of 200 assisted throws from random spots between the
//                                   minimum distance and four rim heights (counter "baskets_percent");
//   BM_ExactSpeedBasketShare/<size> the same with the player's own speed exactly the needed one and no
//                                   assistance;
//   BM_FrameWithTenBallsInFlight    one frame (physics and game logic) with 10 balls in flight; the
//                                   counter "median_us" is the median frame.
// Sizes: 0 Table, 1 Floor, 2 Outdoor. Run: dribbix_bench --benchmark_filter=Shot|Basket|Balls
#include "engine/core/Log.h"
#include "tests/support/ShotFixture.h"
#include "tests/support/TenBallsInFlight.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using namespace game;
using shot_testing::HoldReach;
using shot_testing::MinimumDistance;
using shot_testing::ShotFixture;
using shot_testing::ShotOptions;

constexpr int THROWS = 200;
constexpr float SIZES[] = {SceneSizes::Table, SceneSizes::Floor, SceneSizes::Outdoor};
constexpr float MAX_BEARING = 60.0f; // degrees either side of the hoop's front

// Throws from random spots; the player's speed is drawn inside the assistance window (assisted) or is
// exactly the needed one on a hoop without assistance. Returns the share of baskets, percent.
double BasketShare(float s, bool assisted, uint64_t seed) {
    ShotFixture shot(ShotOptions{.sceneSize = s, .seed = seed});
    if (!assisted) shot.hoop->hoopThrowHelpFactor = 0.0f;
    engine::Random spots(seed);
    int baskets = 0;
    for (int i = 0; i < THROWS; ++i) {
        const float nearest = MinimumDistance(s) * 1.02f + HoldReach(*shot.player, s);
        shot.AimAtRim(spots.Range(nearest, 4.0f * RIM_HEIGHT * s), shot.DefaultCameraHeight(),
                      spots.Range(-MAX_BEARING, MAX_BEARING));
        shot.WaitForBall();
        // Every throw on its own: no streak, so no combo ball (which is never assisted).
        shot.player->serialBasketCount = 0;
        BasketBall* ball = shot.Ball();
        ball->isComboActive = false;
        const float needed = shot.NecessarySpeed();
        float speed = needed;
        if (assisted) {
            const float window = (shot.hoop->hoopThrowHelpFactor + ball->accuracy) * 0.5f * needed;
            speed = needed + spots.Range(-0.95f, 0.95f) * window;
        }
        shot.ThrowAtSpeed(speed);
        if (!ball->isThrown) continue; // refused: counts as a miss
        const engine::Ref<BasketBall> flying(ball);
        shot.engine.RunUntil([&] { return !flying || flying->didMakeScore || flying->didTouchFloor; }, 250);
        if (flying && flying->didMakeScore) ++baskets;
    }
    return 100.0 * baskets / THROWS;
}

void BM_AssistedBasketShare(benchmark::State& state) {
    engine::Log::SetStderr(false);
    for (auto _ : state)
        state.counters["baskets_percent"] = BasketShare(SIZES[state.range(0)], true, 7);
}
BENCHMARK(BM_AssistedBasketShare)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExactSpeedBasketShare(benchmark::State& state) {
    engine::Log::SetStderr(false);
    for (auto _ : state)
        state.counters["baskets_percent"] = BasketShare(SIZES[state.range(0)], false, 11);
}
BENCHMARK(BM_ExactSpeedBasketShare)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frame of tests/support/TenBallsInFlight.h.
void BM_FrameWithTenBallsInFlight(benchmark::State& state) {
    engine::Log::SetStderr(false);
    shot_testing::TenBallsInFlight scene;
    std::vector<double> frames;
    for (auto _ : state) {
        if (scene.LaunchDue()) {
            state.PauseTiming();
            scene.Launch();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        scene.Step();
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(frames.begin(), frames.begin() + long(frames.size() / 2), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
}
BENCHMARK(BM_FrameWithTenBallsInFlight)->Unit(benchmark::kMicrosecond);

} // namespace
