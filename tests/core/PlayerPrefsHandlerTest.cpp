/*
 * Checks how game values pass through Encryption into the preference store and back, and what a
 * reader gets when the stored text is missing or damaged. Tests that store something declare an
 * ActivePrefStore first; the handler then works on its store, which the tests also fill or inspect
 * directly to get past the scrambling. The last two tests pin the key names, since a changed key
 * would no longer find values already saved.
 */
#include "game/core/PlayerPrefsHandler.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Encryption.h"
#include "tests/core/PrefsTestStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>

using namespace game;

using H = PlayerPrefsHandler;

TEST(PlayerPrefsHandler, IntegersAndTextsRoundTripScrambled) {
    ActivePrefStore prefs;
    for (int32_t value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(H::SetInt_Encyrpted(H::XP, value));
        EXPECT_EQ(H::GetInt_Encyrpted(H::XP), value);
    }
    // One character takes 3 * 1 + 4 = 7 units: the percent sign, a filler, the shift digit, three
    // units for the character and the closing ampersand.
    H::SetInt_Encyrpted(H::XP, 0);
    EXPECT_EQ(prefs.store->GetString(H::XP).size(), 7u);

    // The percent sign inside a name must not be taken for the start of the scrambled text, and
    // the surrogate pair must survive unit by unit. Even the empty name differs from its stored
    // form, which has four units.
    for (std::u16string name : {u"", u"Player", u"100% & more", u"Zoë \xD83C\xDFC0"}) {
        ASSERT_TRUE(H::SetString_Encyrpted(H::USER_NAME, name));
        EXPECT_EQ(H::GetString_Encyrpted(H::USER_NAME), name);
        EXPECT_NE(prefs.store->GetString(H::USER_NAME), name) << "stored in the clear";
    }
}

// A read can fail in two stages: the text cannot be unscrambled, or it unscrambles to something
// that is no 32-bit decimal number. "12345" has no percent sign, so it unscrambles to empty text
// and fails only in the second stage.
TEST(PlayerPrefsHandler, FailedIntegerReadGivesZeroAndOneWarningNamingTheKey) {
    struct Case {
        const char* what;
        std::optional<std::u16string> stored; // nullopt: the key is missing
    } cases[] = {
        {"missing key", std::nullopt},
        {"empty scrambled text", Encryption::encrypt(u"")},
        {"no percent sign", u"12345"},
        {"ends inside the header", u"%a"},
        {"shift is no digit", u"%a?b4c&"},
        {"ends inside a group", u"%a3b4cd"},
        {"letters", Encryption::encrypt(u"12a")},
        {"plus sign", Encryption::encrypt(u"+5")},
        {"above 32 bits", Encryption::encrypt(u"2147483648")},
        {"below 32 bits", Encryption::encrypt(u"-2147483649")},
        {"very long", Encryption::encrypt(std::u16string(500, u'9'))},
        {"lone minus", Encryption::encrypt(u"-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActivePrefStore prefs;
        if (c.stored) prefs.store->SetString(H::WIND_INFO_SHOWN, *c.stored);
        // Capturing starts after the store is filled, so the single line counted below comes from
        // the read.
        engine::LogCapture log;
        EXPECT_EQ(H::GetInt_Encyrpted(H::WIND_INFO_SHOWN), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(log.Count("rosxz808cbuKNE"), 1);
    }
}

// Text without a percent sign unscrambles to empty text and is no failure, hence no warning.
// "%a0bXcd" yields X from its first group but ends inside the second, so the whole read fails and
// the X is dropped.
TEST(PlayerPrefsHandler, TextReadOfDamagedValueIsEmptyWithAWarning) {
    struct Case {
        std::optional<std::u16string> stored;
        int warnings;
    } cases[] = {
        {std::nullopt, 0}, // a missing key is plain empty text
        {u"no scrambling", 0}, {u"%", 1}, {u"%aZ", 1}, {u"%a0bXcd", 1},
    };
    for (const Case& c : cases) {
        ActivePrefStore prefs;
        if (c.stored) prefs.store->SetString(H::LAST_REGISTERED_VERSION, *c.stored);
        engine::LogCapture log;
        EXPECT_EQ(H::GetString_Encyrpted(H::LAST_REGISTERED_VERSION), u"");
        EXPECT_EQ(log.Count("cannot be unscrambled; reading empty text"), c.warnings);
    }
}

// Case, a trailing space or an unlisted ending each lead to NO_LEVEL.
TEST(PlayerPrefsHandler, StarCountKeyByExactLevelName) {
    const H handler;
    struct Case {
        const char* levelName;
        std::u16string_view key;
    } cases[] = {
        {"LEVEL_CLASSIC", u"asf134sdgdsg5SGE4"},
        {"LEVEL_FOREST_SENIOR", u"qt\u00F6xzxbhFH436"},
        {"LEVEL_BEACH_TORVEL", u"558bSEGHDS83"},
        {"LEVEL_WINTER", u"356dgsqTAT"},
        {"level_classic", u"NO_LEVEL"},
        {"LEVEL_CLASSIC_JUNIOR", u"NO_LEVEL"},
        {"", u"NO_LEVEL"},
        {"LEVEL_CLASSIC ", u"NO_LEVEL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handler.GetStarCountKeyByLevelName(c.levelName), c.key) << c.levelName;
}

TEST(PlayerPrefsHandler, KeyTableHoldsEveryKeyOnceWithExactCodePoints) {
    EXPECT_EQ(H::SCENE_FOREST_SENIOR_STAR_COUNT, u"qt\u00F6xzxbhFH436");
    EXPECT_EQ(H::LAST_REGISTERED_VERSION, u"\u0131fgbvvkj246SFHGdfj");
    EXPECT_EQ(H::WIND_INFO_SHOWN, u"rosxz808cbuKNE");

    auto table = H::KeyTable();
    ASSERT_EQ(table.size(), 43u);
    EXPECT_EQ(table.front().constant, "HAS_PLAYED");
    EXPECT_EQ(table[2].constant, "SCENE_CLASSIC_SENIOR_UNLOCKED");
    EXPECT_EQ(table[16].constant, "SCENE_CLASSIC_STAR_COUNT");
    EXPECT_EQ(table.back().constant, "RATE_US_DONE");
    std::set<std::u16string_view> keys;
    for (const PrefKeyInfo& info : table) {
        keys.insert(info.key);
        bool isText = info.constant == "USER_NAME" || info.constant == "LAST_REGISTERED_VERSION";
        EXPECT_EQ(info.type, isText ? PrefValueType::Text : PrefValueType::Integer) << info.constant;
    }
    // The set drops duplicates, so equal sizes prove that no two entries share a key.
    EXPECT_EQ(keys.size(), table.size());
}
