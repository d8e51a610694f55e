/*
 * Forwards preference calls to the store in one static slot, which SetStore fills or empties.
 * Writes also pass through Counted, which keeps the failure count and emits the signal; reads only
 * log a missing store.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// A static inside the function is built on first use, so calls made during static initialisation
// find it ready.
std::shared_ptr<PrefStore>& Active() {
    static std::shared_ptr<PrefStore> store;
    return store;
}

PrefStore* StoreOrLog() {
    PrefStore* store = Active().get();
    if (!store) Log::Error("PlayerPrefs: no preference store is set");
    return store;
}

int& FailedWrites() {
    static int count = 0;
    return count;
}

// A write that did not reach the store is counted and announced; nothing else tells the player.
bool Counted(const PrefStore* store, bool written) {
    if (!written) {
        ++FailedWrites();
        // With no store the failure is counted but not emitted, as the signal carries a reference
        // to one.
        if (store) PlayerPrefs::WriteFailed().Emit(*store);
    }
    return written;
}

} // namespace

Signal<const PrefStore&>& PlayerPrefs::WriteFailed() {
    static Signal<const PrefStore&> signal;
    return signal;
}

int PlayerPrefs::FailedWriteCount() {
    return FailedWrites();
}

void PlayerPrefs::SetStore(std::shared_ptr<PrefStore> store) {
    Active() = std::move(store);
}

const std::shared_ptr<PrefStore>& PlayerPrefs::store() {
    return Active();
}

bool PlayerPrefs::SetString(std::u16string_view key, std::u16string_view value) {
    PrefStore* store = StoreOrLog();
    // A null store makes the right side false without a call, so it counts as a failed write.
    return Counted(store, store && store->SetString(key, value));
}

std::u16string PlayerPrefs::GetString(std::u16string_view key) {
    // A stored empty text looks the same as a missing key here; Find and HasKey tell them apart.
    return Find(key).value_or(std::u16string());
}

std::optional<std::u16string> PlayerPrefs::Find(std::u16string_view key) {
    PrefStore* store = StoreOrLog();
    return store ? store->Find(key) : std::nullopt;
}

bool PlayerPrefs::HasKey(std::u16string_view key) {
    return Find(key).has_value();
}

bool PlayerPrefs::WriteBatch(const PrefEntries& entries) {
    PrefStore* store = StoreOrLog();
    return Counted(store, store && store->WriteBatch(entries));
}

} // namespace engine
