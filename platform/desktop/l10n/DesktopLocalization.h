#pragma once
// The localisation table of the desktop: the built-in texts of each language, the language picked by
// a setting or, without one, by the environment's locale (LC_ALL, LC_MESSAGES, LANG). A language without
// a table falls back to English; a key that only the English list has is shown in English.
#include "platform/l10n/Localization.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace platform {

class DesktopLocalization final : public Localization {
public:
    /// Reads an environment variable; null when it is not set.
    using EnvironmentReader = std::function<const char*(const char* name)>;

    /// language: a code ("de") or a locale ("de_DE.UTF-8"); empty takes the environment's language.
    explicit DesktopLocalization(std::string_view language = {}, EnvironmentReader environment = {});

    std::string GetText(std::string_view key) override;
    const std::string& language() const override { return language_; }

    /// The lower-case language code of a locale: "de_DE.UTF-8" and "de" give "de"; "C", "POSIX" and an
    /// empty text give "".
    static std::string LanguageOfLocale(std::string_view locale);

private:
    std::string language_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::set<std::string, std::less<>> missingReported_;
};

} // namespace platform
