#pragma once
// The game's static access to the active preference store. The application sets the store at launch
// (an SqlitePrefStore in the data folder); tests set a MemoryPrefStore. Without a store every call
// fails with a logged error. Each phone of a multi-phone process has its own (game's PhoneContext).
#include "engine/core/Signal.h"
#include "engine/prefs/PrefStore.h"

#include <memory>

namespace engine {

class PlayerPrefs {
public:
    /// Makes store the active one; null leaves none.
    static void SetStore(std::shared_ptr<PrefStore> store);
    static const std::shared_ptr<PrefStore>& store();

    /// False (logged) when the write failed or no store is set.
    static bool SetString(std::u16string_view key, std::u16string_view value);
    /// Empty text when the key is missing or no store is set.
    static std::u16string GetString(std::u16string_view key);
    /// Nullopt when the key is missing or no store is set.
    static std::optional<std::u16string> Find(std::u16string_view key);
    static bool HasKey(std::u16string_view key);
    /// All entries in one transaction, or none of them. False (logged) when it failed.
    static bool WriteBatch(const PrefEntries& entries);

    /// Emitted with the store after each write or batch that it refused, so that the front end of that
    /// store's game can tell the player.
    static Signal<const PrefStore&>& WriteFailed();
    /// Writes and batches that failed since the process started.
    static int FailedWriteCount();
};

} // namespace engine
