#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int COMPONENTS = 1000;
constexpr float FRAME = 1.0f / 60.0f;

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += engine().time().deltaTime; }
};

engine::Task Pulse(Spinner& s) {
    for (;;) {
        co_await engine::WaitSeconds{0.25};
        s.angle = 0;
    }
}

// A scene of COMPONENTS updating components, stepped once so every Start has run.
void BuildSpinners(engine::Engine& e, bool withTasks) {
    e.Build([&] {
        for (int i = 0; i < COMPONENTS; ++i)
            e.CreateObject("o" + std::to_string(i)).AddComponent<Spinner>();
    });
    if (withTasks)
        for (Spinner* s : e.FindObjectsOfType<Spinner>())
            s->StartTask(Pulse(*s));
    e.Step(FRAME);
}

// One frame of a scene with 1,000 updating components: the cost of the hook dispatch itself.
void BM_EngineFrame1000Components(benchmark::State& state) {
    engine::Engine e;
    BuildSpinners(e, false);
    for (auto _ : state)
        e.Step(FRAME);
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
}
BENCHMARK(BM_EngineFrame1000Components);

// The same frame with a waiting task on every component, as fades and delayed steps add.
void BM_EngineFrame1000ComponentsWithTasks(benchmark::State& state) {
    engine::Engine e;
    BuildSpinners(e, true);
    for (auto _ : state)
        e.Step(FRAME);
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
}
BENCHMARK(BM_EngineFrame1000ComponentsWithTasks);

// The same frame while ten objects a frame are created and ten destroyed, as balls and effects come
// and go in play.
void BM_EngineFrame1000ComponentsWithChurn(benchmark::State& state) {
    engine::Engine e;
    BuildSpinners(e, false);
    const engine::Template ball{"ball", [](engine::GameObject& root) { root.AddComponent<Spinner>(); }};
    std::vector<engine::GameObject*> spawned;
    for (auto _ : state) {
        // Each ball lives for one frame: it starts, updates, and goes at the end of the next one.
        if (!spawned.empty()) {
            for (engine::GameObject* b : spawned)
                e.Destroy(b);
            spawned.clear();
        }
        for (int i = 0; i < 10; ++i)
            spawned.push_back(&e.Instantiate(ball));
        e.Step(FRAME);
    }
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
}
BENCHMARK(BM_EngineFrame1000ComponentsWithChurn);

} // namespace
