/*
 * Fills one map from key to text at construction and answers every lookup from it. The English
 * texts go in first and the German ones overwrite them when German is chosen, so a lookup needs no
 * fallback between languages. The language comes from the argument or, if that is empty, from the
 * environment, cut down to its leading letters either way.
 */
#include "platform/desktop/l10n/DesktopLocalization.h"

#include "engine/core/Log.h"
#include "platform/desktop/l10n/DesktopTexts.h"

#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

/// The first locale variable that is set, in the order the C library gives them precedence.
std::string EnvironmentLanguage(const DesktopLocalization::EnvironmentReader& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        // An empty variable counts as unset. The first filled one decides even if it names no
        // language: LC_ALL=C with LANG=de_DE.UTF-8 gives "", and so English.
        if (value && *value) return DesktopLocalization::LanguageOfLocale(value);
    }
    return {};
}

} // namespace

DesktopLocalization::DesktopLocalization(std::string_view language, EnvironmentReader environment) {
    if (!environment) environment = [](const char* name) { return std::getenv(name); };
    std::string wanted = language.empty() ? EnvironmentLanguage(environment) : LanguageOfLocale(language);

    for (const LocalizedText& entry : EnglishTexts())
        texts_.emplace(entry.key, entry.text);
    if (wanted == "de") {
        for (const LocalizedText& entry : GermanTexts())
            texts_.insert_or_assign(std::string(entry.key), entry.text);
        language_ = "de";
    } else {
        if (!wanted.empty() && wanted != "en")
            engine::Log::Info("No texts for language '" + wanted + "'; showing English");
        language_ = "en";
    }
}

std::string DesktopLocalization::GetText(std::string_view key) {
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second;
    // Inserting succeeds only the first time, so a missing key that is asked for every frame is
    // logged once.
    if (missingReported_.emplace(key).second)
        engine::Log::Warning("No localised text for key '" + std::string(key) + "'; showing the key");
    return std::string(key);
}

std::string DesktopLocalization::LanguageOfLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "c" || code == "posix") return {};
    return code;
}

} // namespace platform
