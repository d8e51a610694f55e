#pragma once
// The platform's localisation table: player-facing texts by key, in the language the device is set to.
// Game code reaches it as engine.Service<platform::Localization>().
#include <string>
#include <string_view>

namespace platform {

class Localization {
public:
    virtual ~Localization() = default;

    /// The text of key in the current language. A key the table does not know gives the key itself
    /// (and one warning per key), so a missing translation shows up instead of an empty label.
    virtual std::string GetText(std::string_view key) = 0;
    /// The language the texts are in, as a two-letter code ("en", "de").
    virtual const std::string& language() const = 0;
};

} // namespace platform
