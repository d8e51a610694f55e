#pragma once
// The links the rating prompt and the options window open: the game's store page and a new e-mail to the
// support address.
#include <string>
#include <string_view>

namespace game {

/// On iOS the App Store's app page for the App Store id; elsewhere "market://details?id=" + package id.
std::string StorePageUrl();
/// "mailto:" + support address + "?subject=Dribbix&body=", subject and body escaped with EscapeUrl.
std::string SupportMailUrl();
/// Form-style URL escaping of UTF-8 text (letters, digits and "-._*" stay, a space becomes "+", every other
/// byte %XX), then every "+" replaced by "%20", so that mail programs show spaces as spaces.
std::string EscapeUrl(std::string_view text);

} // namespace game
