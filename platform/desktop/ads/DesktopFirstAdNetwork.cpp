/*
 * Plays out rewarded-video loads and shows against game time. Load and show requests only record
 * state; Tick then settles the due load, reports a failed show and advances the video, emitting
 * the matching signals. ClickAd alone signals at once.
 */
#include "platform/desktop/ads/DesktopFirstAdNetwork.h"

#include "engine/core/Log.h"

#include <utility>

namespace platform {

DesktopFirstAdNetwork::DesktopFirstAdNetwork(SimulatedAdSettings settings) : SimulatedAdNetwork(settings) {}

void DesktopFirstAdNetwork::Initialize(const std::string& applicationId) {
    if (applicationId.empty()) {
        engine::Log::Error("First ad network: not initialised, the application id is empty");
        return;
    }
    initialized_ = true;
    engine::Log::Info("First ad network: initialised for " + applicationId);
}

void DesktopFirstAdNetwork::LoadRewardedVideo(const std::string& adUnitId) {
    // The newest request wins: whatever was loaded or loading is dropped.
    loaded_ = false;
    if (!initialized_) {
        // Due at the last tick's time, so the next Tick reports the failure without the load
        // delay.
        pending_ = PendingLoad{adUnitId, now_, "Ad network not initialised"};
    } else if (adUnitId.empty()) {
        pending_ = PendingLoad{adUnitId, now_, "Invalid ad unit id"};
    } else {
        // With now_ at 10 and loadSeconds at 1, the first Tick at 11 or later settles it.
        pending_ = PendingLoad{adUnitId, now_ + settings_.loadSeconds, {}};
    }
}

void DesktopFirstAdNetwork::ShowRewardedVideo() {
    // Returning before TakeShowOutcome keeps a refused show from using up a scripted outcome.
    if (video_.showing()) return;
    if (!loaded_) {
        engine::Log::Info("First ad network: no video loaded to show");
        return;
    }
    const std::optional<AdShowOutcome> outcome = TakeShowOutcome();
    if (outcome == AdShowOutcome::FailedToShow) {
        // The loaded video stays, so the game may offer it again.
        engine::Log::Warning("First ad network: the video could not be shown");
        failedToShow_ = true;
        return;
    }
    loaded_ = false;
    video_.Start(now_, settings_, outcome);
}

void DesktopFirstAdNetwork::Tick(double now) {
    now_ = now;
    if (pending_ && now >= pending_->dueAt) {
        // Moved out and cleared before any signal, so a handler can request a new load without it
        // being erased here.
        PendingLoad load = std::move(*pending_);
        pending_.reset();
        // A load already marked as failed takes no draw, leaving the seeded sequence untouched.
        if (load.failure.empty() && !DrawFill()) load.failure = "No fill";
        if (load.failure.empty()) {
            loaded_ = true;
            onAdLoaded.Emit();
        } else {
            onAdFailedToLoad.Emit(load.failure);
        }
    }
    // Cleared before emitting, so a failed show requested by the handler is reported at the next
    // Tick.
    if (std::exchange(failedToShow_, false)) onAdFailedToShow.Emit();
    if (!video_.showing()) return;
    const SimulatedAdVideo::Progress progress = video_.Advance(now);
    if (progress.opened) {
        onAdOpening.Emit();
        onAdStarted.Emit();
    }
    // Reward precedes close: with both at 5 seconds, one Tick emits the two in this order.
    if (progress.rewardReached) onAdRewarded.Emit();
    if (progress.closed) onAdClosed.Emit();
}

void DesktopFirstAdNetwork::ClickAd() {
    if (video_.showing()) onAdLeavingApplication.Emit();
}

} // namespace platform
