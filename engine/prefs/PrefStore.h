#pragma once
// The key-value preference store the game keeps its progress in. Keys and values are UTF-16 texts
// kept exactly as written (a value may hold unpaired surrogates). Every write is durable and atomic;
// a batch is written all or nothing.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Key and value pairs written together by PrefStore::WriteBatch, in order.
using PrefEntries = std::vector<std::pair<std::u16string, std::u16string>>;

class PrefStore {
public:
    virtual ~PrefStore() = default;

    /// Stores value under key. False (logged) when the write failed; the old value then stays.
    virtual bool SetString(std::u16string_view key, std::u16string_view value) = 0;
    /// The value of key; nullopt when missing (or unreadable, which the store logs).
    virtual std::optional<std::u16string> Find(std::u16string_view key) const = 0;
    /// Writes every entry in one transaction. False (logged) when it failed; then nothing was written.
    virtual bool WriteBatch(const PrefEntries& entries) = 0;

    /// The value of key; empty text when missing.
    std::u16string GetString(std::u16string_view key) const { return Find(key).value_or(std::u16string()); }
    bool HasKey(std::u16string_view key) const { return Find(key).has_value(); }
};

} // namespace engine
