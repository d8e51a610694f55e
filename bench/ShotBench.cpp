// Figures of the shot on the real hoop, ball and physics (not timed tests):
//   BM_AssistedBasketShare/<size>   share of baskets of 200 assisted throws from random spots between the
//                                   minimum distance and four rim heights (counter "baskets_percent");
//   BM_ExactSpeedBasketShare/<size> the same with the player's own speed exactly the needed one and no
//                                   assistance;
//   BM_FrameWithTenBallsInFlight    one frame (physics, cloth and game logic) with 10 balls thrown at the
//                                   rim in turn; "median_us" is the median frame, "hoop_median_us" that
//                                   of the frames with a ball at the rim or in the net, "trigger_entries"
//                                   and "baskets" what the balls did there (the run fails when either
//                                   is 0: the frame would then not be the one a player plays).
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

// Ten balls lobbed at the rim from spots in front of it, one every LAUNCH_GAP frames, each thrown again
// LIFE frames after its launch: its 1.2 s flight, then the rim, the net and the floor.
void BM_FrameWithTenBallsInFlight(benchmark::State& state) {
    constexpr int BALLS = 10, LAUNCH_GAP = 9, LIFE = BALLS * LAUNCH_GAP;
    constexpr float FLIGHT_SECONDS = 1.2f;
    engine::Log::SetStderr(false);
    ShotFixture shot(ShotOptions{.sceneSize = SceneSizes::Outdoor});
    engine::Random random(3);
    const float g = -shot.engine.System<engine::PhysicsWorld>().gravity().y;
    const glm::vec3 rim = shot.Pass1().transform().position();
    const glm::vec3 front = glm::normalize(glm::vec3(shot.Front().x, 0, shot.Front().z));
    // Near the rim: within a rim's height (scaled) below it and a third of that around it.
    const float near = RIM_HEIGHT * SceneSizes::Outdoor / 3.0f;
    std::vector<engine::Ref<BasketBall>> balls(BALLS);
    int entries = 0, baskets = 0;
    // What each ball did so far, counted as it happens: the game may remove a ball once it is done.
    struct Seen {
        bool pass1 = false, pass2 = false, scored = false;
    };
    std::vector<Seen> seen(BALLS);
    auto count = [&] {
        for (size_t i = 0; i < balls.size(); ++i) {
            const BasketBall* b = balls[i].get();
            if (!b) continue;
            Seen& s = seen[i];
            entries += int(b->didEnterPass1 && !s.pass1) + int(b->didEnterPass2 && !s.pass2);
            baskets += int(b->didMakeScore && !s.scored);
            s = {s.pass1 || b->didEnterPass1, s.pass2 || b->didEnterPass2, s.scored || b->didMakeScore};
        }
    };
    auto launch = [&](int i) {
        if (auto& b = balls[size_t(i)]) shot.engine.Destroy(&b->gameObject());
        seen[size_t(i)] = {};
        const float bearing = glm::radians(random.Range(-MAX_BEARING, MAX_BEARING));
        const glm::vec3 away = glm::angleAxis(bearing, glm::vec3(0, 1, 0)) * front;
        const glm::vec3 from = rim + 4.0f * away - glm::vec3(0, 1.5f, 0);
        // A lob that comes down through the rim's entry.
        const glm::vec3 v = (rim - from) / FLIGHT_SECONDS + glm::vec3(0, 0.5f * g * FLIGHT_SECONDS, 0);
        balls[size_t(i)] = &shot.SpawnFlyingBall(from, v);
    };
    auto atHoop = [&] {
        for (auto& b : balls)
            if (b) {
                const glm::vec3 d = b->transform().position() - rim;
                if (d.y < near && d.y > -3.0f * near && glm::length(glm::vec2(d.x, d.z)) < near) return true;
            }
        return false;
    };
    std::vector<double> frames, hoopFrames;
    int frame = 0;
    for (auto _ : state) {
        if (frame % LAUNCH_GAP == 0) {
            state.PauseTiming();
            launch((frame / LAUNCH_GAP) % BALLS);
            state.ResumeTiming();
        }
        ++frame;
        const bool nearHoop = atHoop();
        const auto start = std::chrono::steady_clock::now();
        shot.engine.Step(shot.engine.fixedFrameTime);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        frames.push_back(us);
        if (nearHoop) hoopFrames.push_back(us);
        count();
    }
    auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["median_us"] = median(frames);
    state.counters["hoop_median_us"] = median(hoopFrames);
    state.counters["trigger_entries"] = entries;
    state.counters["baskets"] = baskets;
    // A run too short for one ball to reach the rim measures nothing of it.
    if (frame > LIFE && (entries == 0 || baskets == 0))
        state.SkipWithError("no ball entered the rim's volumes or scored: the "
                            "frame measured is not one at the hoop");
}
BENCHMARK(BM_FrameWithTenBallsInFlight)->Unit(benchmark::kMicrosecond);

} // namespace
