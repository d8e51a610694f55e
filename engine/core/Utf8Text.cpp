/*
 * Walks UTF-8 text one character at a time, with every function relying on the same decoder. The
 * repairing pass copies good characters and substitutes bad ones, while prefix and length only
 * measure. Undecodable input still advances by one byte, so each loop ends.
 */
#include "engine/core/Utf8Text.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

/// Length in bytes of the well-formed character at the start of text; 0 when it is malformed.
std::size_t CharacterAt(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    // least is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
    // rejected as overlong.
    char32_t value = 0, least = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A character cut off by the end of the text must stop here, before byte(i) reads past the
    // view.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

/// Length of the character at the start of valid text (1 for a byte that starts none).
std::size_t Step(std::string_view text) {
    char32_t ignored = 0;
    const std::size_t length = CharacterAt(text, ignored);
    return length ? length : 1;
}

} // namespace

std::string ValidUtf8(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes));
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = CharacterAt(text, codePoint);
        const bool control = length && (codePoint < 0x20 || codePoint == 0x7F);
        const std::string_view piece = length && !control ? text.substr(0, length) : UTF8_REPLACEMENT;
        // A replacement takes three bytes even for one bad byte, so output can outgrow the input;
        // with maxBytes 2, a leading bad byte yields an empty string.
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        text.remove_prefix(length ? length : 1);
    }
    return out;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxCharacters) {
    std::size_t end = 0;
    // The size check also keeps Step from getting an empty view, whose first byte CharacterAt
    // would read.
    for (std::size_t n = 0; n < maxCharacters && end < text.size(); ++n)
        end += Step(text.substr(end));
    return text.substr(0, end);
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += Step(text.substr(at)))
        ++count;
    return count;
}

} // namespace engine
