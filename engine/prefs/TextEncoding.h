#pragma once
// Conversions between the UTF-16 texts of the preference store and UTF-8 (SQLite keys, log lines).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// UTF-8 form of text; nullopt when text holds an unpaired surrogate.
std::optional<std::string> Utf8FromUtf16(std::u16string_view text);
/// UTF-8 form of text for display: an unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16Lossy(std::u16string_view text);
/// UTF-16 form of UTF-8 text: a malformed sequence becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

} // namespace engine
