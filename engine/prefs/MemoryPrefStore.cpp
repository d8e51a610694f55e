/*
 * Keeps preferences in an ordered map, where writing an existing key replaces its value and every
 * write reports success.
 */
#include "engine/prefs/MemoryPrefStore.h"

namespace engine {

bool MemoryPrefStore::SetString(std::u16string_view key, std::u16string_view value) {
    values_.insert_or_assign(std::u16string(key), std::u16string(value));
    return true;
}

std::optional<std::u16string> MemoryPrefStore::Find(std::u16string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefStore::WriteBatch(const PrefEntries& entries) {
    // Entries go in order, so the last of a repeated key wins.
    for (const auto& [key, value] : entries)
        values_.insert_or_assign(key, value);
    return true;
}

} // namespace engine
