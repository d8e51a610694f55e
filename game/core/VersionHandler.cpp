/*
 * Compares the running version with the recorded one and brings stored progress up to date, all
 * within the constructor. When they differ, any due step runs first and the new version is
 * recorded last. A failed step therefore leaves the old record in place, and the step is tried
 * again at the next start.
 */
#include "game/core/VersionHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/TextEncoding.h"
#include "game/core/EncryptedPrefBatch.h"
#include "game/core/PlayerPrefsHandler.h"

#include <string_view>

namespace game {

namespace {

// The version step 1.2.0 re-locks the levels after a theme's first one.
bool IsFirstLevelOfTheme(std::string_view levelName) {
    // True for "LEVEL_WINTER", false for "LEVEL_WINTER_SENIOR".
    return !levelName.ends_with("_SENIOR") && !levelName.ends_with("_TORVEL");
}

} // namespace

VersionHandler::VersionHandler()
    : appVersion(engine::Application::version),
      lastRegisteredVersion(engine::Utf8FromUtf16Lossy(
          PlayerPrefsHandler::GetString_Encyrpted(PlayerPrefsHandler::LAST_REGISTERED_VERSION))) {
    engine::Log::Info("App Version: " + appVersion);
    engine::Log::Info("Last Registered Version: " + lastRegisteredVersion);
    if (appVersion == lastRegisteredVersion) return;
    // "0" is a fresh install. Empty text is a missing or damaged record: no version is known, so
    // no step may reset progress on its account.
    if (lastRegisteredVersion != "0" && !lastRegisteredVersion.empty() && !ApplyVersions()) return;
    engine::Log::Info("Setting new Last Registered Version to: " + appVersion);
    PlayerPrefsHandler::SetString_Encyrpted(PlayerPrefsHandler::LAST_REGISTERED_VERSION,
                                            engine::Utf16FromUtf8(appVersion));
}

bool VersionHandler::ApplyVersions() {
    constexpr std::string_view V_1_2_0 = "1.2.0";
    // Runs only when the update crosses 1.2.0: from "1.1.0" to "1.3.0" it does, from "1.2.0" to
    // "1.3.0" it doesn't.
    if (V_1_2_0 > lastRegisteredVersion && appVersion >= V_1_2_0) return Execute_1_2_0();
    return true;
}

bool VersionHandler::Execute_1_2_0() {
    engine::Log::Info("Executing 1.2.0");
    // Locks and star counts go into one batch, so they are reset together.
    EncryptedPrefBatch batch;
    // "LEVEL_CLASSIC" counts as a theme's first level, so its empty unlock key never enters the
    // batch.
    for (const LevelPrefKeys& level : PlayerPrefsHandler::LevelKeyTable())
        if (!IsFirstLevelOfTheme(level.levelName)) batch.SetInt_Encyrpted(level.unlockKey, 0);
    for (const LevelPrefKeys& level : PlayerPrefsHandler::LevelKeyTable())
        if (!IsFirstLevelOfTheme(level.levelName)) batch.SetInt_Encyrpted(level.starCountKey, 0);
    if (batch.Commit()) return true;
    engine::Log::Error("The 1.2.0 version step could not be written; it runs again at the next start");
    return false;
}

} // namespace game
