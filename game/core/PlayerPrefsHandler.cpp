/*
 * Turns typed preference reads and writes into scrambled text in engine::PlayerPrefs and holds the
 * two constant tables of keys. A write goes from integer to decimal text, through
 * Encryption::encrypt, into the store; a read runs the other way through ReadPlain, which reports
 * whether the value was absent or unreadable. The integer functions build on the text form, so
 * both kinds share one stored format. Read failures never reach the caller as errors: they become
 * empty text or 0. No state is kept here between calls.
 */
#include "game/core/PlayerPrefsHandler.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/TextEncoding.h"
#include "game/core/Encryption.h"
#include "game/core/PrefIntText.h"

#include <array>

namespace game {

namespace {

using H = PlayerPrefsHandler;
using enum PrefValueType;

// One row per level, three tiers to a theme. In each row but the first the unlock key is the same
// text as the level name, while the star-count key is unrelated to it, so a star count can only be
// found through this table. The first row's empty unlock key must be skipped by code that writes
// unlock keys.
constexpr std::array<LevelPrefKeys, 15> LEVEL_KEYS{{
    {"LEVEL_CLASSIC", u"", H::SCENE_CLASSIC_STAR_COUNT},
    {"LEVEL_CLASSIC_SENIOR", H::SCENE_CLASSIC_SENIOR_UNLOCKED, H::SCENE_CLASSIC_SENIOR_STAR_COUNT},
    {"LEVEL_CLASSIC_TORVEL", H::SCENE_CLASSIC_TORVEL_UNLOCKED, H::SCENE_CLASSIC_TORVEL_STAR_COUNT},
    {"LEVEL_FOREST", H::SCENE_FOREST_UNLOCKED, H::SCENE_FOREST_STAR_COUNT},
    {"LEVEL_FOREST_SENIOR", H::SCENE_FOREST_SENIOR_UNLOCKED, H::SCENE_FOREST_SENIOR_STAR_COUNT},
    {"LEVEL_FOREST_TORVEL", H::SCENE_FOREST_TORVEL_UNLOCKED, H::SCENE_FOREST_TORVEL_STAR_COUNT},
    {"LEVEL_WINTER", H::SCENE_WINTER_UNLOCKED, H::SCENE_WINTER_STAR_COUNT},
    {"LEVEL_WINTER_SENIOR", H::SCENE_WINTER_SENIOR_UNLOCKED, H::SCENE_WINTER_SENIOR_STAR_COUNT},
    {"LEVEL_WINTER_TORVEL", H::SCENE_WINTER_TORVEL_UNLOCKED, H::SCENE_WINTER_TORVEL_STAR_COUNT},
    {"LEVEL_HALLOWEEN", H::SCENE_HALLOWEEN_UNLOCKED, H::SCENE_HALLOWEEN_STAR_COUNT},
    {"LEVEL_HALLOWEEN_SENIOR", H::SCENE_HALLOWEEN_SENIOR_UNLOCKED, H::SCENE_HALLOWEEN_SENIOR_STAR_COUNT},
    {"LEVEL_HALLOWEEN_TORVEL", H::SCENE_HALLOWEEN_TORVEL_UNLOCKED, H::SCENE_HALLOWEEN_TORVEL_STAR_COUNT},
    {"LEVEL_BEACH", H::SCENE_BEACH_UNLOCKED, H::SCENE_BEACH_STAR_COUNT},
    {"LEVEL_BEACH_SENIOR", H::SCENE_BEACH_SENIOR_UNLOCKED, H::SCENE_BEACH_SENIOR_STAR_COUNT},
    {"LEVEL_BEACH_TORVEL", H::SCENE_BEACH_TORVEL_UNLOCKED, H::SCENE_BEACH_TORVEL_STAR_COUNT},
}};

// Takes the constant's name as text and its value from the same token, so the two can't drift
// apart: PREF_KEY(XP, Integer) gives "XP", H::XP and Integer.
#define PREF_KEY(name, type)                                                                                 \
    PrefKeyInfo {                                                                                            \
#name, H::name, type                                                                                 \
    }

// The size is written out: an entry too many fails to compile, but one too few leaves a blank
// entry with an empty key at the end. Change the number together with the list.
constexpr std::array<PrefKeyInfo, 43> KEY_TABLE{{
    PREF_KEY(HAS_PLAYED, Integer),
    PREF_KEY(USER_NAME, Text),
    PREF_KEY(SCENE_CLASSIC_SENIOR_UNLOCKED, Integer),
    PREF_KEY(SCENE_CLASSIC_TORVEL_UNLOCKED, Integer),
    PREF_KEY(SCENE_FOREST_UNLOCKED, Integer),
    PREF_KEY(SCENE_FOREST_SENIOR_UNLOCKED, Integer),
    PREF_KEY(SCENE_FOREST_TORVEL_UNLOCKED, Integer),
    PREF_KEY(SCENE_WINTER_UNLOCKED, Integer),
    PREF_KEY(SCENE_WINTER_SENIOR_UNLOCKED, Integer),
    PREF_KEY(SCENE_WINTER_TORVEL_UNLOCKED, Integer),
    PREF_KEY(SCENE_HALLOWEEN_UNLOCKED, Integer),
    PREF_KEY(SCENE_HALLOWEEN_SENIOR_UNLOCKED, Integer),
    PREF_KEY(SCENE_HALLOWEEN_TORVEL_UNLOCKED, Integer),
    PREF_KEY(SCENE_BEACH_UNLOCKED, Integer),
    PREF_KEY(SCENE_BEACH_SENIOR_UNLOCKED, Integer),
    PREF_KEY(SCENE_BEACH_TORVEL_UNLOCKED, Integer),
    PREF_KEY(SCENE_CLASSIC_STAR_COUNT, Integer),
    PREF_KEY(SCENE_CLASSIC_SENIOR_STAR_COUNT, Integer),
    PREF_KEY(SCENE_CLASSIC_TORVEL_STAR_COUNT, Integer),
    PREF_KEY(SCENE_FOREST_STAR_COUNT, Integer),
    PREF_KEY(SCENE_FOREST_SENIOR_STAR_COUNT, Integer),
    PREF_KEY(SCENE_FOREST_TORVEL_STAR_COUNT, Integer),
    PREF_KEY(SCENE_WINTER_STAR_COUNT, Integer),
    PREF_KEY(SCENE_WINTER_SENIOR_STAR_COUNT, Integer),
    PREF_KEY(SCENE_WINTER_TORVEL_STAR_COUNT, Integer),
    PREF_KEY(SCENE_HALLOWEEN_STAR_COUNT, Integer),
    PREF_KEY(SCENE_HALLOWEEN_SENIOR_STAR_COUNT, Integer),
    PREF_KEY(SCENE_HALLOWEEN_TORVEL_STAR_COUNT, Integer),
    PREF_KEY(SCENE_BEACH_STAR_COUNT, Integer),
    PREF_KEY(SCENE_BEACH_SENIOR_STAR_COUNT, Integer),
    PREF_KEY(SCENE_BEACH_TORVEL_STAR_COUNT, Integer),
    PREF_KEY(FREE_STYLE_HIGH_SCORE, Integer),
    PREF_KEY(XP, Integer),
    PREF_KEY(SINGLE_INFO_SHOWN, Integer),
    PREF_KEY(MULTI_INFO_SHOWN, Integer),
    PREF_KEY(FREE_STYLE_INTRO_SHOWN, Integer),
    PREF_KEY(ADVENTURE_INTRO_SHOWN, Integer),
    PREF_KEY(LAST_REGISTERED_VERSION, Text),
    PREF_KEY(WELCOME_MESSAGE_SHOWN, Integer),
    PREF_KEY(WIND_INFO_SHOWN, Integer),
    PREF_KEY(SECONDS_PLAYED_FOR_RATE_US, Integer),
    PREF_KEY(SECONDS_PLAYED_FOR_STATS, Integer),
    PREF_KEY(RATE_US_DONE, Integer),
}};

#undef PREF_KEY

std::string KeyForLog(std::u16string_view key) {
    // Some keys hold letters outside ASCII, so they are converted to UTF-8 rather than narrowed
    // character by character.
    return engine::Utf8FromUtf16Lossy(key);
}

// Missing and Damaged are kept apart because the text getter warns only about damage, while the
// integer getter words its warning differently for each.
enum class Read { Ok, Missing, Damaged };

// The unscrambled value under key, and why there is none.
Read ReadPlain(std::u16string_view key, std::u16string& plain) {
    std::optional<std::u16string> stored = engine::PlayerPrefs::Find(key);
    if (!stored) return Read::Missing;
    std::optional<std::u16string> resolved = Encryption::resolveEncrypt(*stored);
    if (!resolved) return Read::Damaged;
    // plain is assigned only on success, so a caller's empty string stays empty on both failures.
    plain = std::move(*resolved);
    return Read::Ok;
}

} // namespace

bool PlayerPrefsHandler::SetString_Encyrpted(std::u16string_view key, std::u16string_view value) {
    return engine::PlayerPrefs::SetString(key, Encryption::encrypt(value));
}

std::u16string PlayerPrefsHandler::GetString_Encyrpted(std::u16string_view key) {
    std::u16string plain;
    // A missing key returns empty text without a warning, so a caller who must tell it from stored
    // empty text has to test for the key first.
    if (ReadPlain(key, plain) == Read::Damaged)
        engine::Log::Warning("Stored value of " + KeyForLog(key) +
                             " cannot be unscrambled; reading empty text");
    return plain;
}

bool PlayerPrefsHandler::SetInt_Encyrpted(std::u16string_view key, int32_t value) {
    // Going through decimal text means an integer can also be read back with GetString_Encyrpted:
    // 42 is stored as scrambled "42".
    return SetString_Encyrpted(key, IntToPrefText(value));
}

int32_t PlayerPrefsHandler::GetInt_Encyrpted(std::u16string_view key) {
    std::u16string plain;
    switch (ReadPlain(key, plain)) {
    case Read::Missing:
        engine::Log::Warning("Stored value of " + KeyForLog(key) + " is missing; reading 0");
        return 0;
    case Read::Damaged:
        engine::Log::Warning("Stored value of " + KeyForLog(key) + " cannot be unscrambled; reading 0");
        return 0;
    case Read::Ok:
        break;
    }
    // Text that unscrambles may still be no number, for example when a text value sits under the
    // key. "12a" and "2147483648" both end in the warning and 0.
    std::optional<int32_t> value = PrefTextToInt(plain);
    if (!value) {
        engine::Log::Warning("Stored value of " + KeyForLog(key) + " is no 32-bit integer; reading 0");
        return 0;
    }
    return *value;
}

std::u16string_view PlayerPrefsHandler::GetStarCountKeyByLevelName(std::string_view levelName) const {
    // The comparison is exact and case-sensitive. "LEVEL_FOREST" finds the fourth row, but
    // "LEVEL_FOREST_JUNIOR" matches none, since first-tier names have no suffix. NO_LEVEL is
    // ordinary non-empty text, so callers must compare against it before using the result as a
    // key.
    for (const LevelPrefKeys& level : LEVEL_KEYS)
        if (level.levelName == levelName) return level.starCountKey;
    return NO_LEVEL;
}

std::span<const PrefKeyInfo> PlayerPrefsHandler::KeyTable() {
    // The span points into a constant table with static lifetime, so callers may keep it.
    return KEY_TABLE;
}

std::span<const LevelPrefKeys> PlayerPrefsHandler::LevelKeyTable() {
    return LEVEL_KEYS;
}

} // namespace game
