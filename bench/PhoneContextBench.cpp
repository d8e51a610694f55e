#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PhoneContext.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Making one phone's values live and putting them back: what a multi-phone run pays per phone and
// frame on top of the frame itself.
void BM_PhoneContextSwitch(benchmark::State& state) {
    game::PhoneContext phone;
    {
        game::PhoneContext::Scope live(phone);
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefStore>());
    }
    for (auto _ : state) {
        game::PhoneContext::Scope live(phone);
        benchmark::DoNotOptimize(engine::PlayerPrefs::store().get());
    }
    game::PhoneContext::Scope live(phone);
    engine::PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_PhoneContextSwitch);

} // namespace
