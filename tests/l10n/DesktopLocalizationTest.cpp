// The desktop localisation table: the language chosen by the setting or the locale, the complete German
// list, and a missing key shown as itself with one warning.
#include "platform/desktop/l10n/DesktopLocalization.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/modes/Hints.h"
#include "game/services/TextLocalizer.h"
#include "platform/desktop/l10n/DesktopTexts.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

using platform::DesktopLocalization;

TEST(DesktopLocalizationTest, LanguageComesFromTheSettingElseFromTheLocale) {
    struct Case {
        const char* setting;
        std::map<std::string, std::string> environment;
        const char* language;
    };
    // The cases fix the order of precedence: a non-empty setting beats every variable, and LC_ALL
    // or LC_MESSAGES beats LANG. Only the language part of a locale counts, so de_AT and
    // de_CH.UTF-8 both give "de". The setting "DE" shows that case is ignored and the result is
    // lower case.
    const Case cases[] = {
        {"", {{"LANG", "de_DE.UTF-8"}}, "de"},
        {"", {{"LANG", "en_GB.UTF-8"}}, "en"},
        {"", {{"LANG", "fr_FR.UTF-8"}}, "en"}, // no French table
        {"", {{"LANG", "C"}}, "en"},
        {"", {}, "en"},
        {"", {{"LC_ALL", "de_AT"}, {"LANG", "en_US"}}, "de"},
        {"", {{"LC_MESSAGES", "en_US"}, {"LANG", "de_DE"}}, "en"},
        {"", {{"LC_ALL", ""}, {"LANG", "de_CH.UTF-8"}}, "de"}, // an empty variable counts as unset
        {"de", {{"LANG", "en_US.UTF-8"}}, "de"},
        {"en", {{"LC_ALL", "de_DE"}}, "en"},
        {"DE", {}, "de"},
    };
    for (const Case& c : cases) {
        // The map is sorted by name, so the trace shows LANG's value when LANG is set, even where
        // LC_ALL decides. The check for an empty map keeps begin() from being dereferenced when
        // there is no entry.
        SCOPED_TRACE(std::string(c.setting) + " " +
                     (c.environment.empty() ? "" : c.environment.begin()->second));
        // This lookup replaces the process environment, so the machine's own locale cannot sway
        // the result. As with getenv, null means the variable is unset, which differs from one set
        // to an empty string.
        DesktopLocalization table(c.setting, [&](const char* name) -> const char* {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(table.language(), c.language);
    }
}

TEST(DesktopLocalizationTest, EveryLanguageHasEveryKeyOnce) {
    std::set<std::string_view> english;
    for (const auto& entry : platform::EnglishTexts()) {
        // insert reports false in second when the key is already in the set, so a duplicated key
        // fails here by name.
        EXPECT_TRUE(english.insert(entry.key).second) << entry.key;
        EXPECT_FALSE(entry.text.empty()) << entry.key;
    }
    std::set<std::string_view> german;
    for (const auto& entry : platform::GermanTexts()) {
        EXPECT_TRUE(german.insert(entry.key).second) << entry.key;
        EXPECT_FALSE(entry.text.empty()) << entry.key;
    }
    // Comparing whole sets catches both a key German lacks and one that only German has.
    EXPECT_EQ(german, english);
}

TEST(DesktopLocalizationTest, MissingKeyShowsItselfWithOneWarning) {
    DesktopLocalization table("en", [](const char*) -> const char* { return nullptr; });
    engine::LogCapture log;
    EXPECT_EQ(table.GetText("no_such_key"), "no_such_key");
    // The repeated request is what tests the single warning: two lookups of the same key must
    // leave a count of 1.
    EXPECT_EQ(table.GetText("no_such_key"), "no_such_key");
    EXPECT_EQ(log.Count("no_such_key"), 1);
    EXPECT_EQ(log.Lines().front().level, engine::LogLevel::Warning);
    EXPECT_EQ(table.GetText("hint4"), "Make use of bonuses. They spawn at random times around the hoop.");
}

TEST(DesktopLocalizationTest, GameTextsFollowTheLanguage) {
    engine::Engine engine;
    DesktopLocalization german("de");
    // The service is registered before Hints is built from the same engine, so that its texts can
    // come from the German table.
    engine.ProvideService<platform::Localization>(&german);
    const game::Hints hints(engine);
    EXPECT_EQ(hints.HINT1, "Nutze den Punkt in der Bildschirmmitte, um genau auf den Korb zu zielen.");
    EXPECT_EQ(game::LocalizedText(engine, "time_remaining"), "Verbleibende Zeit: ");

    engine::Engine bare; // no localisation service: the key stands in
    EXPECT_EQ(game::LocalizedText(bare, "hint2"), "hint2");
}

} // namespace
