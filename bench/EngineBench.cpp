#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += engine().time().deltaTime; }
};

// One frame of a scene with 1,000 updating components.
void BM_EngineFrame1000Components(benchmark::State& state) {
    engine::Engine e;
    e.Build([&] {
        for (int i = 0; i < 1000; ++i) e.CreateObject("o" + std::to_string(i)).AddComponent<Spinner>();
    });
    for (auto _ : state) e.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EngineFrame1000Components);

} // namespace
