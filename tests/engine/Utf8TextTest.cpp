// Texts from outside as UTF-8: what is kept, what is replaced, and where a cut in bytes falls.
#include "engine/core/Utf8Text.h"

#include <gtest/gtest.h>

namespace {

using engine::UTF8_REPLACEMENT;

// Each byte of a malformed sequence is replaced on its own: the overlong slash gives two
// replacements, the surrogate three, the value past the range four.
TEST(Utf8Text, MalformedSequencesAndControlCharactersBecomeTheReplacementCharacter) {
    const std::string r(UTF8_REPLACEMENT);
    struct Case {
        const char* what;
        std::string text, valid;
    };
    // The letter after an escape is a z because a hex digit there would be read as part of the
    // escape.
    for (const Case& c : {
             Case{"ASCII", "Phone 1", "Phone 1"},
             Case{"Latin-1 and Latin Extended-A", "Łukasz Ğüneş Ærøskøbing", "Łukasz Ğüneş Ærøskøbing"},
             Case{"four bytes", "a\xF0\x9F\x8F\x80z", "a\xF0\x9F\x8F\x80z"},
             Case{"a Latin-1 byte alone", "Jos\xE9", "Jos" + r},
             Case{"a stray continuation byte", "a\x80z", "a" + r + "z"},
             Case{"an overlong slash", "a\xC0\xAFz", "a" + r + r + "z"},
             Case{"a surrogate", "a\xED\xA0\x80z", "a" + r + r + r + "z"},
             Case{"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
             Case{"cut short at the end", "ab\xC3", "ab" + r},
             Case{"a line break and a tab", "a\nb\tc", "a" + r + "b" + r + "c"},
         }) {
        SCOPED_TRACE(c.what);
        // The limit is larger than any text here, so only replacement is tested, not cutting.
        EXPECT_EQ(engine::ValidUtf8(c.text, 64), c.valid);
    }
}

TEST(Utf8Text, ACutInBytesNeverSplitsACharacter) {
    struct Case {
        std::string text;
        size_t maxBytes;
        std::string kept;
    };
    // The ü takes bytes 2 and 3, so a limit of 2 keeps only the M. The euro sign takes three
    // bytes, so 5 holds one of the two.
    for (const Case& c : {Case{"Müller", 2, "M"}, Case{"Müller", 3, "Mü"}, Case{"Müller", 64, "Müller"},
                          Case{"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"}, Case{"abc", 0, ""}}) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.maxBytes));
        EXPECT_EQ(engine::ValidUtf8(c.text, c.maxBytes), c.kept);
    }
}

TEST(Utf8Text, PrefixesAndLengthsCountCharacters) {
    // The É is two bytes long but counts as one character. Likewise, the twelve characters kept
    // below take thirteen bytes.
    EXPECT_EQ(engine::Utf8Prefix("Ébène", 1), "É");
    EXPECT_EQ(engine::Utf8Prefix("Jörg-Heinrich Müller", 12), "Jörg-Heinric");
    EXPECT_EQ(engine::Utf8Prefix("Zoë", 12), "Zoë");
    EXPECT_EQ(engine::Utf8Prefix("", 1), "");
    EXPECT_EQ(engine::Utf8Length("Jörg"), 4u);
    EXPECT_EQ(engine::Utf8Length(""), 0u);
}

} // namespace
