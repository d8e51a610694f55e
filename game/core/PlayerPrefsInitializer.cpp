/*
 * Prepares the stored progress when the component awakes. A missing HAS_PLAYED key leads to a
 * batch of starting values being committed, after which the welcome flag is read and the version
 * check runs. The order matters, because both later steps read keys which the batch creates.
 */
#include "game/core/PlayerPrefsInitializer.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/VersionHandler.h"

namespace game {

void PlayerPrefsInitializer::Awake() {
    CheckFirstTimeUse();
    // If the first-start write failed, the missing flag also reads as 0, so the panel still
    // appears.
    if (PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::WELCOME_MESSAGE_SHOWN) == 0) {
        if (welcomeMessage)
            welcomeMessage->SetActive(true);
        else
            engine::Log::Warning("PlayerPrefsInitializer: no welcome message panel is set");
    }
    // The constructor does all the version work; the object itself isn't used afterwards.
    VersionHandler versionHandler;
}

void PlayerPrefsInitializer::CheckFirstTimeUse() {
    // Only the key's presence counts, not its value, so existing progress is never overwritten
    // here.
    if (engine::PlayerPrefs::HasKey(PlayerPrefsHandler::HAS_PLAYED)) return;
    engine::Log::Info("HAS_PLAYED does not exist. This is the first open!");
    InitializePlayerPrefs();
}

bool PlayerPrefsInitializer::InitializePlayerPrefs() {
    // One transaction: a start cut off half-way leaves no HAS_PLAYED behind, so the next start
    // writes the whole table instead of reading keys that were never written.
    if (FirstStartValues().Commit()) return true;
    engine::Log::Error(
        "The first-start preferences could not be written; they are written at the next start");
    return false;
}

EncryptedPrefBatch PlayerPrefsInitializer::FirstStartValues() {
    using H = PlayerPrefsHandler;
    EncryptedPrefBatch batch;
    batch.SetInt_Encyrpted(H::HAS_PLAYED, 1);
    batch.SetString_Encyrpted(H::USER_NAME, H::DEFAULT_NAME);
    // The first level has an empty unlock key and gets no entry.
    for (const LevelPrefKeys& level : H::LevelKeyTable())
        if (!level.unlockKey.empty()) batch.SetInt_Encyrpted(level.unlockKey, 0);
    for (const LevelPrefKeys& level : H::LevelKeyTable())
        batch.SetInt_Encyrpted(level.starCountKey, 0);
    for (auto key : {H::FREE_STYLE_HIGH_SCORE, H::XP, H::SINGLE_INFO_SHOWN, H::MULTI_INFO_SHOWN,
                     H::FREE_STYLE_INTRO_SHOWN, H::ADVENTURE_INTRO_SHOWN})
        batch.SetInt_Encyrpted(key, 0);
    // VersionHandler takes "0" as a fresh install and records the current version without running
    // any version step.
    batch.SetString_Encyrpted(H::LAST_REGISTERED_VERSION, u"0");
    for (auto key : {H::WELCOME_MESSAGE_SHOWN, H::WIND_INFO_SHOWN, H::SECONDS_PLAYED_FOR_RATE_US,
                     H::SECONDS_PLAYED_FOR_STATS, H::RATE_US_DONE})
        batch.SetInt_Encyrpted(key, 0);
    return batch;
}

} // namespace game
