// Any bytes as prefs.sqlite: the store opens a sound file and refuses a damaged one, and the repair's
// salvage of what is left ends cleanly, each key found once.
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/PlayerPrefsHandler.h"
#include "tests/fuzz/FuzzFolder.h"

#include <set>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("prefs.sqlite", data, size);
    std::vector<std::u16string_view> keys;
    for (const game::PrefKeyInfo& info : game::PlayerPrefsHandler::KeyTable())
        keys.push_back(info.key);
    engine::SqlitePrefStore::OpenProblem problem = engine::SqlitePrefStore::OpenProblem::None;
    if (auto store = engine::SqlitePrefStore::Open(path, &problem)) {
        for (std::u16string_view key : keys)
            (void)store->Read(key);
        (void)store->SetString(keys.front(), u"%a0b1c&");
    } else {
        fuzz::Check(problem != engine::SqlitePrefStore::OpenProblem::None);
    }
    // Each key at most once, whichever way it was found.
    const engine::PrefEntries salvaged = engine::SqlitePrefStore::Salvage(path, keys);
    std::set<std::u16string> seen;
    for (const auto& entry : salvaged)
        fuzz::Check(seen.insert(entry.first).second);
    return 0;
}
