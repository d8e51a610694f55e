#pragma once
// The decimal text of a stored integer: optional '-', digits, nothing else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Decimal text of value, as stored.
std::u16string IntToPrefText(int32_t value);
/// The value of a decimal text; nullopt when it is no decimal number or lies outside 32 bits.
std::optional<int32_t> PrefTextToInt(std::u16string_view text);

} // namespace game
