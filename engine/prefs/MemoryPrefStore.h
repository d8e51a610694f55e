#pragma once
// A preference store that lives in memory only: for tests and tools.
#include "engine/prefs/PrefStore.h"

#include <map>

namespace engine {

class MemoryPrefStore : public PrefStore {
public:
    bool SetString(std::u16string_view key, std::u16string_view value) override;
    std::optional<std::u16string> Find(std::u16string_view key) const override;
    bool WriteBatch(const PrefEntries& entries) override;

    /// Every stored pair, ordered by key.
    const std::map<std::u16string, std::u16string, std::less<>>& values() const { return values_; }

private:
    std::map<std::u16string, std::u16string, std::less<>> values_;
};

} // namespace engine
