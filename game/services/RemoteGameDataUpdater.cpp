/*
 * Reads tuning values from the remote settings and writes them into the level table, the ad switch
 * and the Adventure round. Start launches a delayed sequence that subscribes to updates and then
 * does a first full pass. Later updates repeat only the level scores. Without a remote service the
 * same pass still runs and writes the defaults.
 */
#include "game/services/RemoteGameDataUpdater.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/LevelDeterminer.h"
#include "game/services/AdSwitch.h"
#include "game/services/MissingServiceLog.h"
#include "game/services/RemoteSettingsKeys.h"
#include "platform/remote_settings/RemoteSettings.h"

#include <string>

namespace game {
namespace {

using Keys = RemoteSettingsKeys;

/// The remote settings, or null (logged once) when none were provided: every value then takes its default.
platform::RemoteSettings* Remote(engine::Engine& engine) {
    auto* remote = engine.Service<platform::RemoteSettings>();
    if (!remote) LogMissingServiceOnce("RemoteSettings", "tuning values keep their defaults");
    return remote;
}

// Both readers treat a missing service like a missing key, so callers get a usable value either
// way. The key is copied into a string because it arrives as a view.
int ReadInt(engine::Engine& engine, std::string_view key, int defaultValue) {
    auto* remote = Remote(engine);
    return remote ? remote->GetInt(std::string(key), defaultValue) : defaultValue;
}

float ReadFloat(engine::Engine& engine, std::string_view key, float defaultValue) {
    auto* remote = Remote(engine);
    return remote ? remote->GetFloat(std::string(key), defaultValue) : defaultValue;
}

} // namespace

void RemoteGameDataUpdater::Start() {
    // Without a level table the whole sequence is skipped, including the ad switch and the offer
    // values, which then keep what they held.
    if (!engine().FindObjectOfType<LevelDeterminer>(true)) return;
    StartTask(UpdateSequence());
}

engine::Task RemoteGameDataUpdater::UpdateSequence() {
    co_await engine::WaitSeconds{2.0};
    // The table is looked up again after the wait, as the one seen in Start may have changed or
    // gone in those two seconds.
    levelDeterminer = engine().FindObjectOfType<LevelDeterminer>(true);
    // Subscribing comes before the first pass, and the pass is then made directly, so the scores
    // are set even if no update is ever reported.
    if (auto* remote = Remote(engine()))
        remoteUpdate_ = remote->updated.Connect([this] { HandleRemoteLevelSettingsUpdate(); });
    HandleRemoteLevelSettingsUpdate();
    HandleAdSwitch();
    HandleVideoAdProbabilites();
}

void RemoteGameDataUpdater::HandleRemoteLevelSettingsUpdate() {
    // An update can arrive long after the first lookup, so an empty reference is filled again
    // before use.
    if (!levelDeterminer) levelDeterminer = engine().FindObjectOfType<LevelDeterminer>(true);
    LevelDeterminer* table = levelDeterminer.get();
    if (!table) {
        engine::Log::Warning("No level table for the remote target scores");
        return;
    }
    for (size_t i = 0; i < Keys::LEVEL_KEYS.size(); ++i) {
        // The index is cast straight to a level, so the LevelNames values must run from 0 without
        // gaps, in step with LEVEL_KEYS.
        const auto level = LevelNames(int32_t(i));
        const int score = ReadInt(engine(), Keys::LevelKey(level), Keys::LEVEL_SCORE_DEFAULT);
        engine::Log::Info(std::string(Keys::LevelKey(level)) + ": " + std::to_string(score));
        // Each level is written on every pass, so a key that is absent sends LEVEL_SCORE_DEFAULT
        // to the table instead of leaving the earlier score.
        table->UpdateRemoteLevelSettings(level, score);
    }
}

void RemoteGameDataUpdater::HandleAdSwitch() {
    AdSwitch = ReadInt(engine(), Keys::AD_SWITCH, Keys::AD_SWITCH_DEFAULT);
    engine::Log::Info("SETTIN AD SWITCH VALUE TO: " + std::to_string(AdSwitch));
}

void RemoteGameDataUpdater::HandleVideoAdProbabilites() {
    using Round = AdventureGamePlayController;
    // These are static values of the round's class, so they apply to every round and remain after
    // this component is gone.
    Round::VIDEO_AD_SCORE_RATIO =
        ReadFloat(engine(), Keys::VIDEO_AD_SCORE_RATIO, Keys::VIDEO_AD_SCORE_RATIO_DEFAULT);
    Round::SQ1_VIDEO_PROBABILITY =
        ReadFloat(engine(), Keys::SQ1_VIDEO_PROBABILITY, Keys::SQ1_VIDEO_PROBABILITY_DEFAULT);
    Round::SQ2_VIDEO_PROBABILITY =
        ReadFloat(engine(), Keys::SQ2_VIDEO_PROBABILITY, Keys::SQ2_VIDEO_PROBABILITY_DEFAULT);
    Round::SQ3_VIDEO_PROBABILITY =
        ReadFloat(engine(), Keys::SQ3_VIDEO_PROBABILITY, Keys::SQ3_VIDEO_PROBABILITY_DEFAULT);
}

} // namespace game
