#pragma once
// Scrambled integer and text access to the preference store, and every key the game stores.
// All values go through Encryption; presence tests go to engine::PlayerPrefs directly.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

enum class PrefValueType { Integer, Text };

/// One key of the game: its constant's name, the stored key and what it holds.
struct PrefKeyInfo {
    std::string_view constant;
    std::u16string_view key;
    PrefValueType type;
};

/// The keys of one Adventure level. The first level has no unlock key (it is always open).
struct LevelPrefKeys {
    std::string_view levelName;
    std::u16string_view unlockKey; ///< empty for "LEVEL_CLASSIC"
    std::u16string_view starCountKey;
};

class PlayerPrefsHandler {
public:
    static constexpr std::u16string_view HAS_PLAYED = u"sdagsBBaDqerqL";
    static constexpr std::u16string_view USER_NAME = u"dcibskdjdrqgwkyyma";

    static constexpr std::u16string_view SCENE_CLASSIC_SENIOR_UNLOCKED = u"LEVEL_CLASSIC_SENIOR";
    static constexpr std::u16string_view SCENE_CLASSIC_TORVEL_UNLOCKED = u"LEVEL_CLASSIC_TORVEL";
    static constexpr std::u16string_view SCENE_FOREST_UNLOCKED = u"LEVEL_FOREST";
    static constexpr std::u16string_view SCENE_FOREST_SENIOR_UNLOCKED = u"LEVEL_FOREST_SENIOR";
    static constexpr std::u16string_view SCENE_FOREST_TORVEL_UNLOCKED = u"LEVEL_FOREST_TORVEL";
    static constexpr std::u16string_view SCENE_WINTER_UNLOCKED = u"LEVEL_WINTER";
    static constexpr std::u16string_view SCENE_WINTER_SENIOR_UNLOCKED = u"LEVEL_WINTER_SENIOR";
    static constexpr std::u16string_view SCENE_WINTER_TORVEL_UNLOCKED = u"LEVEL_WINTER_TORVEL";
    static constexpr std::u16string_view SCENE_HALLOWEEN_UNLOCKED = u"LEVEL_HALLOWEEN";
    static constexpr std::u16string_view SCENE_HALLOWEEN_SENIOR_UNLOCKED = u"LEVEL_HALLOWEEN_SENIOR";
    static constexpr std::u16string_view SCENE_HALLOWEEN_TORVEL_UNLOCKED = u"LEVEL_HALLOWEEN_TORVEL";
    static constexpr std::u16string_view SCENE_BEACH_UNLOCKED = u"LEVEL_BEACH";
    static constexpr std::u16string_view SCENE_BEACH_SENIOR_UNLOCKED = u"LEVEL_BEACH_SENIOR";
    static constexpr std::u16string_view SCENE_BEACH_TORVEL_UNLOCKED = u"LEVEL_BEACH_TORVEL";

    static constexpr std::u16string_view SCENE_CLASSIC_STAR_COUNT = u"asf134sdgdsg5SGE4";
    static constexpr std::u16string_view SCENE_CLASSIC_SENIOR_STAR_COUNT = u"jqtdbdg245SFH";
    static constexpr std::u16string_view SCENE_CLASSIC_TORVEL_STAR_COUNT = u"sdghr37LLwer1";
    static constexpr std::u16string_view SCENE_FOREST_STAR_COUNT = u"dag352XXCF";
    static constexpr std::u16string_view SCENE_FOREST_SENIOR_STAR_COUNT = u"qtöxzxbhFH436";
    static constexpr std::u16string_view SCENE_FOREST_TORVEL_STAR_COUNT = u"oodn346SFCBH";
    static constexpr std::u16string_view SCENE_WINTER_STAR_COUNT = u"356dgsqTAT";
    static constexpr std::u16string_view SCENE_WINTER_SENIOR_STAR_COUNT = u"jrw3523bbzz4";
    static constexpr std::u16string_view SCENE_WINTER_TORVEL_STAR_COUNT = u"mwety246bSADG2";
    static constexpr std::u16string_view SCENE_HALLOWEEN_STAR_COUNT = u"gsag3521AAz";
    static constexpr std::u16string_view SCENE_HALLOWEEN_SENIOR_STAR_COUNT = u"hfwr4252VBBAEg";
    static constexpr std::u16string_view SCENE_HALLOWEEN_TORVEL_STAR_COUNT = u"kwjsd346SGa";
    static constexpr std::u16string_view SCENE_BEACH_STAR_COUNT = u"my3573dDFHw";
    static constexpr std::u16string_view SCENE_BEACH_SENIOR_STAR_COUNT = u"nnmswerhy346sdg";
    static constexpr std::u16string_view SCENE_BEACH_TORVEL_STAR_COUNT = u"558bSEGHDS83";

    static constexpr std::u16string_view FREE_STYLE_HIGH_SCORE = u"wtj030THQFheel";
    static constexpr std::u16string_view XP = u"cylhYAIC067aeud";
    static constexpr std::u16string_view SINGLE_INFO_SHOWN = u"sg21XInl252";
    static constexpr std::u16string_view MULTI_INFO_SHOWN = u"widp696IAHNvy";
    static constexpr std::u16string_view FREE_STYLE_INTRO_SHOWN = u"psstzfdyp6215faq";
    static constexpr std::u16string_view ADVENTURE_INTRO_SHOWN = u"zl846vaj38MBA";
    /// Application version text recorded at the last start; "0" until the first version check.
    static constexpr std::u16string_view LAST_REGISTERED_VERSION = u"ıfgbvvkj246SFHGdfj";
    static constexpr std::u16string_view WELCOME_MESSAGE_SHOWN = u"qrlmzzy8IMV909";
    static constexpr std::u16string_view WIND_INFO_SHOWN = u"rosxz808cbuKNE";
    static constexpr std::u16string_view SECONDS_PLAYED_FOR_RATE_US = u"wfCTKND678633";
    static constexpr std::u16string_view SECONDS_PLAYED_FOR_STATS = u"mzYCWPAkamtk5530";
    static constexpr std::u16string_view RATE_US_DONE = u"vkwzUZXSSW104746";

    /// The default player name.
    static constexpr std::u16string_view DEFAULT_NAME = u"Player";
    /// What GetStarCountKeyByLevelName gives for a name outside the level table.
    static constexpr std::u16string_view NO_LEVEL = u"NO_LEVEL";

    /// Stores the scrambled value. False when the store refused the write (the store logs it).
    static bool SetString_Encyrpted(std::u16string_view key, std::u16string_view value);
    /// The plain text under key; empty when missing, and empty with a warning when it is damaged.
    static std::u16string GetString_Encyrpted(std::u16string_view key);
    /// Stores the decimal text of value, scrambled.
    static bool SetInt_Encyrpted(std::u16string_view key, int32_t value);
    /// The integer under key; 0 with one warning naming the key when it is missing, damaged or no
    /// 32-bit decimal number.
    static int32_t GetInt_Encyrpted(std::u16string_view key);

    /// The star-count key of a level by its exact name; NO_LEVEL for any other name.
    std::u16string_view GetStarCountKeyByLevelName(std::string_view levelName) const;

    /// Every key of the game in table order: HAS_PLAYED, USER_NAME, the level unlock keys, the level
    /// star-count keys, then the flags and counters.
    static std::span<const PrefKeyInfo> KeyTable();
    /// The keys of the fifteen levels in play order.
    static std::span<const LevelPrefKeys> LevelKeyTable();
};

} // namespace game
