#pragma once
// A memory store made active for one test: it records the keys written, in order, and can be told
// to refuse batches the way a start killed before its commit leaves nothing behind. It also gives
// Encryption a scripted random source when a test needs exact stored texts.
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Encryption.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

using namespace game;

class RecordingPrefStore : public engine::MemoryPrefStore {
public:
    bool failBatches = false;
    std::vector<std::u16string> writtenKeys;
    /// The keys of each write that went through, one entry per single write or batch.
    std::vector<std::vector<std::u16string>> writes;

    bool SetString(std::u16string_view key, std::u16string_view value) override {
        writtenKeys.emplace_back(key);
        writes.push_back({std::u16string(key)});
        return MemoryPrefStore::SetString(key, value);
    }
    bool WriteBatch(const engine::PrefEntries& entries) override {
        if (failBatches) return false;
        writes.emplace_back();
        for (const auto& entry : entries) {
            writtenKeys.push_back(entry.first);
            writes.back().push_back(entry.first);
        }
        return MemoryPrefStore::WriteBatch(entries);
    }
};

/// Installs a fresh RecordingPrefStore for the lifetime of the object, and restores randomness after.
struct ActivePrefStore {
    std::shared_ptr<RecordingPrefStore> store = std::make_shared<RecordingPrefStore>();
    ActivePrefStore() { engine::PlayerPrefs::SetStore(store); }
    ~ActivePrefStore() {
        engine::PlayerPrefs::SetStore(nullptr);
        Encryption::SetRandomSource(nullptr);
    }
    ActivePrefStore(const ActivePrefStore&) = delete;
    ActivePrefStore& operator=(const ActivePrefStore&) = delete;
};

/// Makes Encryption draw the given values in order (shift first, then fillers).
inline void ScriptEncryptionDraws(std::deque<int> draws) {
    Encryption::SetRandomSource([draws = std::move(draws)](int min, int maxExclusive) mutable {
        int v = draws.empty() ? min : draws.front();
        if (!draws.empty()) draws.pop_front();
        return v >= min && v < maxExclusive ? v : min;
    });
}
