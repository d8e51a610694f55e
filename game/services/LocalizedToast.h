#pragma once
// A short message over the game in the player's language: what an action did when nothing else on screen
// changes (a link handed to the system, a video that could not be shown).
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

/// Shows the localisation table's text under key as the phone's short toast; logged once and skipped
/// without a device service.
void ShowLocalizedToast(engine::Engine& engine, std::string_view key);

/// Hands the link to the system and tells the player: the toast under openingKey at once, the one under
/// notOpenedKey when the system reports that no program took it.
void OpenLinkAndTell(engine::Engine& engine, const std::string& url, std::string_view openingKey,
                     std::string_view notOpenedKey);

/// Toast keys of the store page, the support e-mail and the share request.
inline constexpr std::string_view OPENING_STORE_PAGE_KEY = "opening_store_page";
inline constexpr std::string_view STORE_PAGE_NOT_OPENED_KEY = "store_page_not_opened";
inline constexpr std::string_view OPENING_MAIL_KEY = "opening_mail";
inline constexpr std::string_view MAIL_NOT_OPENED_KEY = "mail_not_opened";
inline constexpr std::string_view SHARING_KEY = "sharing";
inline constexpr std::string_view SHARE_NOT_AVAILABLE_KEY = "share_not_available";

} // namespace game
