#include "game/core/Encryption.h"
#include "tests/core/PrefsTestStore.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

using namespace game;

namespace {

std::string Show(std::u16string_view text) {
    std::string out;
    for (char16_t c : text)
        out += c >= 32 && c < 127 ? std::string(1, char(c)) : "\\u" + std::to_string(int(c));
    return out;
}

} // namespace

TEST(Encryption, ScrambledTextWithScriptedDraws) {
    struct Case {
        std::u16string plain;
        std::deque<int> draws;
        std::u16string stored;
    } cases[] = {
        {u"12", {3, 'a', 'b', 'c', 'd', 'e'}, u"%a3b4cd5e&"},
        {u"", {0, 'x'}, u"%x0&"},
        {u"0", {4, 'p', 'q', 'r'}, u"%p4q4r&"},
        // A shifted unit may come out as % or & and is still data.
        {u"$%", {1, '0', '1', '2', '3', '4'}, u"%011%23&4&"},
        // Shifts wrap at 16 bits.
        {u"\xFFFF", {2, 'y', 'y', 'y'}, u"%y2y\x0001y&"},
    };
    ActivePrefStore prefs;
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.plain));
        ScriptEncryptionDraws(c.draws);
        std::u16string stored = Encryption::encrypt(c.plain);
        EXPECT_EQ(Show(stored), Show(c.stored));
        EXPECT_EQ(stored.size(), 3 * c.plain.size() + 4);
        EXPECT_EQ(Encryption::resolveEncrypt(stored), c.plain);
    }
}

TEST(Encryption, RoundTripsAnyTextWithFreshDraws) {
    const std::u16string texts[] = {u"",
                                    u"0",
                                    u"-2147483648",
                                    u"Jo%&%&",
                                    u"&",
                                    u"%",
                                    u"qtöxzxbhFH436",
                                    u"\xD800 lone surrogate",
                                    u"\xFFFF\xFFFE\x0000"};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(Show(text));
        std::set<std::u16string> seen;
        for (int i = 0; i < 20; ++i) {
            std::u16string stored = Encryption::encrypt(text);
            ASSERT_EQ(stored.size(), 3 * text.size() + 4);
            EXPECT_EQ(stored.front(), u'%');
            EXPECT_EQ(stored.back(), u'&');
            EXPECT_GE(stored[2], u'0');
            EXPECT_LE(stored[2], u'4');
            EXPECT_EQ(Encryption::resolveEncrypt(stored), text);
            seen.insert(stored);
        }
        EXPECT_GT(seen.size(), 1u) << "the same value should not always be stored alike";
    }
}

TEST(Encryption, FillersCoverZeroToLowercaseYOnly) {
    std::map<char16_t, int> counts;
    for (int i = 0; i < 20000; ++i)
        counts[Encryption::getRandomChar().at(0)]++;
    EXPECT_EQ(counts.size(), 74u);
    EXPECT_EQ(counts.begin()->first, u'0');
    EXPECT_EQ(counts.rbegin()->first, u'y');
}

TEST(Encryption, ReadsStoredTexts) {
    struct Case {
        std::u16string stored;
        std::optional<std::u16string> plain; // nullopt: the read fails
    } cases[] = {
        {u"%a3b4cd5e&", u"12"},
        {u"junk&a%a3b4cd5e&", u"12"}, // everything before the first % is skipped
        {u"noPercentHere&", u""},
        {u"", u""},
        {u"%a3b4cd5e&trailing%x9", u"12"}, // reading stops at the first group that starts with &
        {u"%a3", u""},                     // runs out after the header: nothing read so far
        {u"%a3b4c", u"1"},                 // runs out without &: what was read so far
        {u"%a3b4", u"1"},                  // the last group lacks only its closing filler
        {u"%a9b9c&", u"0"},                // any decimal digit is a shift
        {u"%", std::nullopt},              // the shift lies beyond the end
        {u"%a", std::nullopt},
        {u"xx%a", std::nullopt},
        {u"%ax&", std::nullopt},     // the shift is no digit
        {u"%a\x0663", std::nullopt}, // nor is an Arabic-Indic three
        {u"%a3b4cd", std::nullopt},  // ends inside a group: its middle unit is missing
        {u"%a3b", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.stored));
        EXPECT_EQ(Encryption::resolveEncrypt(c.stored), c.plain);
    }
}
