/*
 * Converts between integers and their stored decimal text, accepting on the way back only text
 * that is a number from start to end.
 */
#include "game/core/PrefIntText.h"

#include <charconv>

namespace game {

std::u16string IntToPrefText(int32_t value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::optional<int32_t> PrefTextToInt(std::u16string_view text) {
    // Longest valid text: "-2147483648". Longer ones are rejected before the copy to ASCII.
    constexpr size_t MAX_LENGTH = 11;
    if (text.empty() || text.size() > MAX_LENGTH) return std::nullopt;
    char ascii[MAX_LENGTH];
    for (size_t i = 0; i < text.size(); ++i) {
        // A '-' passes here in any position; from_chars then stops early at "1-2", and the end
        // check rejects it.
        if (text[i] != u'-' && (text[i] < u'0' || text[i] > u'9')) return std::nullopt;
        ascii[i] = char(text[i]);
    }
    int32_t value = 0;
    auto [end, ec] = std::from_chars(ascii, ascii + text.size(), value);
    if (ec != std::errc() || end != ascii + text.size()) return std::nullopt;
    return value;
}

} // namespace game
