#pragma once
// UTF-8 texts that come from outside (a player's name from another phone, a stored setting): checked,
// cut to a size without splitting a character, and taken apart by character rather than by byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The replacement character U+FFFD, in UTF-8.
inline constexpr std::string_view UTF8_REPLACEMENT = "\xEF\xBF\xBD";

/// The text as valid UTF-8 of at most maxBytes bytes: each malformed sequence (a stray or missing
/// continuation byte, an overlong form, a surrogate, a value past U+10FFFF) becomes U+FFFD, control
/// characters below U+0020 (and DEL) become U+FFFD too, and the text ends before the first character that
/// would not fit whole.
std::string ValidUtf8(std::string_view text, std::size_t maxBytes);

/// The first maxCharacters characters of valid UTF-8 text (the whole text when it has fewer).
std::string_view Utf8Prefix(std::string_view text, std::size_t maxCharacters);

/// Characters (code points) in valid UTF-8 text.
std::size_t Utf8Length(std::string_view text);

} // namespace engine
