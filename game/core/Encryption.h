#pragma once
// The reversible scrambling of every stored preference value. A plain text of n UTF-16 code units
// becomes 3n + 4 units: '%', a filler, the shift D (one digit 0..4), then per unit a filler, the
// unit plus D (16-bit) and a filler, then '&'. Fillers are drawn from '0' (48) to 'y' (121), so a
// filler is never '%' or '&'; a shifted unit may be, and is read as data.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class Encryption {
public:
    static constexpr int START_CHAR = 37; ///< '%'
    static constexpr int END_CHAR = 38;   ///< '&'

    /// Draws an integer from [min, maxExclusive).
    using RandomSource = std::function<int(int min, int maxExclusive)>;
    /// Replaces the random source of shifts and fillers (tests script it); null restores the default.
    static void SetRandomSource(RandomSource source);
    /// Replaces the random source as SetRandomSource does and returns the one it replaced.
    static RandomSource ExchangeRandomSource(RandomSource source);

    /// The scrambled form of text, with a fresh shift and fresh fillers.
    static std::u16string encrypt(std::u16string_view text);
    /// The plain text of a scrambled one. Everything before the first '%' is skipped; a text without
    /// '%' reads as empty, one that runs out without '&' as what was read so far. Nullopt when the
    /// text ends inside its header or a group, or when its shift is no decimal digit.
    static std::optional<std::u16string> resolveEncrypt(std::u16string_view encryptedText);
    /// One filler character as a one-character text.
    static std::u16string getRandomChar();
};

} // namespace game
