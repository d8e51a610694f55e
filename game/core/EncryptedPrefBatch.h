#pragma once
// Scrambled values collected and then written in one transaction: all of them or none.
#include "engine/prefs/PrefStore.h"

#include <cstdint>
#include <string_view>

namespace game {

class EncryptedPrefBatch {
public:
    void SetString_Encyrpted(std::u16string_view key, std::u16string_view value);
    void SetInt_Encyrpted(std::u16string_view key, int32_t value);

    /// Writes the collected values to the active store. False (logged by the store) when nothing was written.
    bool Commit() const;
    const engine::PrefEntries& entries() const { return entries_; }

private:
    engine::PrefEntries entries_;
};

} // namespace game
