/*
 * Scrambles text by adding one random shift to each code unit and putting random fillers around
 * it, and reverses this. Shifts and fillers come from one replaceable source held for the whole
 * process. Decoding draws nothing, because the shift travels in the header.
 */
#include "game/core/Encryption.h"

#include <mutex>
#include <random>
#include <utility>

namespace game {

namespace {

constexpr int MAX_SHIFT = 4;
constexpr int FIRST_FILLER = 48; // '0'
constexpr int LAST_FILLER = 121; // 'y'

// One stream for every phone of the process: its draws mean nothing to any one of them.
int DefaultDraw(int min, int maxExclusive) {
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    // The distribution includes both ends, hence the minus one: a draw of (0, 5) yields 0 to 4.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator);
}

Encryption::RandomSource& Source() {
    static Encryption::RandomSource source = DefaultDraw;
    return source;
}

char16_t RandomFiller() {
    return char16_t(Source()(FIRST_FILLER, LAST_FILLER + 1));
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

void Encryption::SetRandomSource(RandomSource source) {
    Source() = source ? std::move(source) : DefaultDraw;
}

Encryption::RandomSource Encryption::ExchangeRandomSource(RandomSource source) {
    RandomSource replaced = std::move(Source());
    // The move above leaves the stored function in an unspecified state, so it has to be filled
    // again before the next draw.
    SetRandomSource(std::move(source));
    return replaced;
}

std::u16string Encryption::getRandomChar() {
    return std::u16string(1, RandomFiller());
}

std::u16string Encryption::encrypt(std::u16string_view text) {
    const int shift = Source()(0, MAX_SHIFT + 1);
    std::u16string out;
    // With a shift of 2 and f for a filler, "AB" becomes % f 2, f C f, f D f, &, which is 3 * 2 +
    // 4 = 10 units.
    out.reserve(3 * text.size() + 4);
    out += char16_t(START_CHAR);
    out += RandomFiller();
    out += char16_t(u'0' + shift);
    for (char16_t c : text) {
        out += RandomFiller();
        // The sum wraps at 16 bits: 0xFFFF with a shift of 2 is stored as 1, and the subtraction
        // in resolveEncrypt wraps it back.
        out += char16_t(c + shift);
        out += RandomFiller();
    }
    out += char16_t(END_CHAR);
    return out;
}

std::optional<std::u16string> Encryption::resolveEncrypt(std::u16string_view encryptedText) {
    const std::u16string_view t = encryptedText;
    std::u16string result;
    bool started = false;
    bool first = true;
    int shift = 0;
    size_t i = 0;
    while (i < t.size()) {
        if (t[i] == START_CHAR) started = true;
        if (started) {
            if (first) {
                // Runs once, with i on the '%'. The digit lies two units further, and the step of
                // 3 lands on the first group's filler or on the '&' of an empty text.
                if (i + 2 >= t.size() || !IsDigit(t[i + 2])) return std::nullopt;
                shift = t[i + 2] - u'0';
                i += 3;
                if (i >= t.size()) break; // the header ran out without '&'
            }
            // Looked at only where a group would begin. A shifted unit that happens to equal '&'
            // sits one place later and is not taken for the end.
            if (t[i] == END_CHAR) break;
            // A group: filler, shifted unit, filler. A missing closing filler is no loss of data.
            if (i + 1 >= t.size()) return std::nullopt;
            result += char16_t(t[i + 1] - shift);
            // These two and the ++i below make up the group's three units.
            i += 2;
            first = false;
        }
        ++i;
    }
    return result;
}

} // namespace game
