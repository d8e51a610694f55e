#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/Encryption.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace game;

namespace {

// The store in a fresh temp folder, removed with the fixture.
struct TempStore {
    std::filesystem::path folder;
    std::unique_ptr<engine::SqlitePrefStore> store;
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dribbix-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        store = engine::SqlitePrefStore::Open((folder / "prefs.sqlite").string());
    }
    ~TempStore() {
        store.reset();
        std::filesystem::remove_all(folder);
    }
};

// Scramble and unscramble a 16-unit value, as every preference write and read does.
void BM_PrefsScrambleUnscramble16(benchmark::State& state) {
    const std::u16string plain = u"Player1234567890";
    for (auto _ : state) {
        std::u16string stored = Encryption::encrypt(plain);
        benchmark::DoNotOptimize(Encryption::resolveEncrypt(stored));
    }
}
BENCHMARK(BM_PrefsScrambleUnscramble16);

// One durable write (committed and synced to disk) of a scrambled 16-unit value. The values rotate:
// SQLite skips the disk entirely when a row is overwritten with identical bytes.
void BM_PrefsSqliteDurableWrite(benchmark::State& state) {
    TempStore temp;
    if (!temp.store) return state.SkipWithError("cannot open the store");
    std::vector<std::u16string> values;
    for (int i = 0; i < 16; ++i)
        values.push_back(Encryption::encrypt(u"Player" + std::u16string(10, char16_t(u'a' + i))));
    size_t next = 0;
    for (auto _ : state) {
        if (!temp.store->SetString(u"cylhYAIC067aeud", values[next]))
            return state.SkipWithError("write failed");
        next = (next + 1) % values.size();
    }
}
BENCHMARK(BM_PrefsSqliteDurableWrite)->Unit(benchmark::kMicrosecond);

// One read of a stored value.
void BM_PrefsSqliteRead(benchmark::State& state) {
    TempStore temp;
    if (!temp.store || !temp.store->SetString(u"cylhYAIC067aeud", Encryption::encrypt(u"Player1234567890")))
        return state.SkipWithError("cannot prepare the store");
    for (auto _ : state)
        benchmark::DoNotOptimize(temp.store->Find(u"cylhYAIC067aeud"));
}
BENCHMARK(BM_PrefsSqliteRead);

} // namespace
