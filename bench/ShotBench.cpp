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

// Ten balls launched towards the rim from spots around it, launched again every second, so that about
// ten are always flying, touching the rim, the net or the floor.
void BM_FrameWithTenBallsInFlight(benchmark::State& state) {
    engine::Log::SetStderr(false);
    ShotFixture shot(ShotOptions{.sceneSize = SceneSizes::Outdoor});
    engine::Random random(3);
    const float g = -shot.engine.System<engine::PhysicsWorld>().gravity().y;
    const glm::vec3 rim = shot.Pass1().transform().position();
    std::vector<engine::Ref<BasketBall>> balls;
    auto launch = [&] {
        for (auto& b : balls)
            if (b) shot.engine.Destroy(&b->gameObject());
        balls.clear();
        for (int i = 0; i < 10; ++i) {
            const float bearing = glm::radians(random.Range(-MAX_BEARING, MAX_BEARING));
            const glm::vec3 from =
                rim + 4.0f * glm::vec3(std::sin(bearing), 0, std::cos(bearing)) - glm::vec3(0, 1.5f, 0);
            // A 1.2 s lob through the rim's entry.
            const float t = 1.2f;
            const glm::vec3 v = (rim - from) / t + glm::vec3(0, 0.5f * g * t, 0);
            balls.push_back(&shot.SpawnFlyingBall(from, v));
        }
    };
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 50 == 0) {
            state.PauseTiming();
            launch();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        shot.engine.Step(shot.engine.fixedFrameTime);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(frames.begin(), frames.begin() + long(frames.size() / 2), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
}
BENCHMARK(BM_FrameWithTenBallsInFlight)->Unit(benchmark::kMicrosecond);

} // namespace
