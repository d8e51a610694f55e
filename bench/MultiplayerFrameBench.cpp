// One phone's frame in a four-player session (physics, game logic and the networking layer) with ten
// balls in flight, thrown by all four players (each phone flies its own balls and shows the others'
// as they arrive), and what each phone sends meanwhile:
//   BM_MultiplayerFrameTenBalls/0   the host's frame; /1 a client's frame
// Counters: "median_us" (the median frame of the phone measured), "phone<i>_up_bytes_per_s" (what phone
// i sent per second; the host's includes what it forwards to the others), "balls_seen" (balls on the
// measured phone in the last frame, its held one and the copies included).
// Run: dribbix_bench --benchmark_filter=Multiplayer
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/scenes/BallTemplates.h"
#include "game/shot/BasketBall.h"
#include "game/shot/ShotNetworking.h"
#include "platform/net/NetworkLayer.h"
#include "tests/support/PhonesInPlay.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int PLAYERS = 4;
constexpr int BALLS = 10;
constexpr int FRAMES = 600;         // 10 s of play at 60 frames a second
constexpr int RELAUNCH_FRAMES = 60; // each ball is thrown again every second
constexpr float FLIGHT_SECONDS = 1.2f;

struct Flight {
    int phone;
    engine::Ref<game::BasketBall> ball;
};

// A lob through the rim's entry from 4 m around the hoop, by its thrower's phone.
void Launch(test_support::PhonesInPlay& play, Flight& flight, engine::Random& random) {
    play.On(flight.phone, [&] {
        engine::Engine& e = play.phones[flight.phone].engine();
        if (auto* old = flight.ball.get()) e.Destroy(&old->gameObject());
        const glm::vec3 rim =
            play.HoopOn(flight.phone).rim->FindChild(game::Hoop::PASS1)->transform().position();
        const float bearing = glm::radians(random.Range(-60.0f, 60.0f));
        const glm::vec3 from =
            rim + 4.0f * glm::vec3(std::sin(bearing), 0, std::cos(bearing)) - glm::vec3(0, 1.5f, 0);
        const float g = -e.System<engine::PhysicsWorld>().gravity().y;
        const glm::vec3 v = (rim - from) / FLIGHT_SECONDS + glm::vec3(0, 0.5f * g * FLIGHT_SECONDS, 0);
        engine::GameObject* object = game::RunningShotNetworking(e)->CreateEntity(
            game::BallTemplate(game::BallType::Classic), from, glm::quat(1, 0, 0, 0));
        auto& body = object->AddComponent<engine::Rigidbody>();
        body.SetMass(game::GameStateTracker::sceneSize);
        body.SetVelocity(v);
        flight.ball = object->GetComponent<game::BasketBall>();
        flight.ball->BallHasThrown();
    });
}

void BM_MultiplayerFrameTenBalls(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const int measured = int(state.range(0));
    test_support::PhonesInPlay play({.phones = {.phones = PLAYERS, .seed = 21}});
    if (!play.error.empty()) {
        state.SkipWithError(play.error.c_str());
        return;
    }
    engine::Random random(5);
    std::vector<Flight> flights;
    for (int i = 0; i < BALLS; ++i)
        flights.push_back({i % PLAYERS, nullptr});

    std::vector<uint64_t> sentBefore(PLAYERS);
    for (int p = 0; p < PLAYERS; ++p)
        sentBefore[size_t(p)] = play.Layer(p).stats().bitsSent;
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        if (frame % RELAUNCH_FRAMES == 0)
            for (Flight& f : flights)
                Launch(play, f, random);
        ++frame;
        for (int p = 0; p < PLAYERS; ++p) {
            if (p != measured) {
                play.phones[p].Step();
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            play.phones[p].Step();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            frames.push_back(seconds * 1e6);
        }
    }
    std::nth_element(frames.begin(), frames.begin() + long(frames.size() / 2), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
    const double seconds = double(frame) * play.phones[0].engine().fixedFrameTime;
    for (int p = 0; p < PLAYERS; ++p)
        state.counters["phone" + std::to_string(p) + "_up_bytes_per_s"] =
            double(play.Layer(p).stats().bitsSent - sentBefore[size_t(p)]) / 8.0 / seconds;
    state.counters["balls_seen"] = double(play.On(measured, [&] {
        return play.phones[measured].engine().FindObjectsOfType<game::BasketBall>().size();
    }));
}
BENCHMARK(BM_MultiplayerFrameTenBalls)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
