#pragma once
// The texts of the desktop localisation table, one list per language. Every language has the keys of
// the English list.
#include <span>
#include <string_view>

namespace platform {

struct LocalizedText {
    std::string_view key;
    std::string_view text;
};

/// The English texts; the reference list of keys.
std::span<const LocalizedText> EnglishTexts();
/// The German texts.
std::span<const LocalizedText> GermanTexts();

} // namespace platform
