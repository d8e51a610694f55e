// Feeds arbitrary stored texts to the unscrambler, and arbitrary keys and values through the
// scrambled setters and the SQLite store, checking that every written value reads back unchanged.
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/prefs/TextEncoding.h"
#include "game/core/Encryption.h"
#include "game/core/PlayerPrefsHandler.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

std::shared_ptr<engine::SqlitePrefStore> OpenStore() {
    engine::Log::SetStderr(false); // failed reads are expected here and would flood the output
    std::shared_ptr<engine::SqlitePrefStore> store = engine::SqlitePrefStore::Open(":memory:");
    if (!store) std::abort();
    engine::PlayerPrefs::SetStore(store);
    return store;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::shared_ptr<engine::SqlitePrefStore> store = OpenStore();
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));

    // Any text: the unscrambler must stay inside it. An exact-size buffer, without the terminator a
    // string carries, lets the address sanitizer see a read one past the end.
    std::vector<char16_t> exact(units.begin(), units.end());
    std::optional<std::u16string> plain =
        Encryption::resolveEncrypt(std::u16string_view(exact.data(), exact.size()));
    Check(!plain || plain->size() <= units.size() / 3 + 1);

    // The text as a value: through the scrambled setter and the store, and back.
    Check(PlayerPrefsHandler::SetString_Encyrpted(PlayerPrefsHandler::USER_NAME, units));
    Check(PlayerPrefsHandler::GetString_Encyrpted(PlayerPrefsHandler::USER_NAME) == units);
    (void)PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::USER_NAME);

    // The raw text as a stored value under a key taken from its first units.
    std::u16string key = units.substr(0, std::min<size_t>(units.size(), 8));
    bool keyStorable = engine::Utf8FromUtf16(key).has_value();
    Check(store->SetString(key, units) == keyStorable);
    if (keyStorable) Check(store->GetString(key) == units);
    (void)PlayerPrefsHandler::GetInt_Encyrpted(key);
    (void)PlayerPrefsHandler::GetString_Encyrpted(key);
    return 0;
}
