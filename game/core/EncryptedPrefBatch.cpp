/*
 * Collects values in scrambled form and hands them to the store in one call. Scrambling happens
 * when a value is added, while its key stays plain. Commit leaves the entries in place, so a
 * second Commit writes them again.
 */
#include "game/core/EncryptedPrefBatch.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Encryption.h"
#include "game/core/PrefIntText.h"

namespace game {

void EncryptedPrefBatch::SetString_Encyrpted(std::u16string_view key, std::u16string_view value) {
    entries_.emplace_back(std::u16string(key), Encryption::encrypt(value));
}

void EncryptedPrefBatch::SetInt_Encyrpted(std::u16string_view key, int32_t value) {
    SetString_Encyrpted(key, IntToPrefText(value));
}

bool EncryptedPrefBatch::Commit() const {
    return engine::PlayerPrefs::WriteBatch(entries_);
}

} // namespace game
