/*
 * Converts text between UTF-16 and UTF-8 one code point at a time. Going to UTF-8, a shared walker
 * joins surrogate pairs and reports a lone half as nullopt; the strict conversion then gives up
 * the whole text, while the lossy one puts U+FFFD in its place. Going to UTF-16, each sequence is
 * checked in full before anything is appended, and malformed input costs one byte and one U+FFFD
 * at a time, so the loop moves on whatever the bytes are.
 */
#include "engine/prefs/TextEncoding.h"

namespace engine {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The lead byte carries the top bits and each later byte six more: U+20AC comes out as E2 82 AC.
// Surrogate values are not checked here, so callers must not pass them.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += char16_t(cp);
    } else {
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    }
}

// Walks the code points of text; an unpaired surrogate is handed over as nullopt.
template <class F> void ForEachCodePoint(std::u16string_view text, F&& f) {
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            f(std::optional<char32_t>(0x10000 + ((char32_t(c) - 0xD800) << 10) +
                                      (char32_t(text[i + 1]) - 0xDC00)));
            // The low half was used up with the high one; without this step it would be reported
            // again as unpaired.
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            f(std::optional<char32_t>());
        } else {
            f(std::optional<char32_t>(c));
        }
    }
}

} // namespace

std::optional<std::string> Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    bool valid = true;
    ForEachCodePoint(text, [&](std::optional<char32_t> cp) {
        if (cp)
            AppendUtf8(out, *cp);
        else
            valid = false;
    });
    if (!valid) return std::nullopt;
    return out;
}

std::string Utf8FromUtf16Lossy(std::u16string_view text) {
    std::string out;
    ForEachCodePoint(text, [&](std::optional<char32_t> cp) { AppendUtf8(out, cp.value_or(REPLACEMENT)); });
    return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        // The last byte of the sequence must lie inside the text, so the loop below can read it
        // without another bounds check.
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            AppendUtf16(out, REPLACEMENT);
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte: 0x1F, 0x0F and 0x07 for one, two and
        // three further bytes.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendUtf16(out, REPLACEMENT);
            // Only the lead byte is skipped, so decoding resumes at the very next byte and a valid
            // character after a broken lead is kept.
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += size_t(extra) + 1;
    }
    return out;
}

} // namespace engine
