#include "platform/desktop/ads/SimulatedAdVideo.h"

#include <algorithm>

namespace platform {

bool SimulatedAdSettings::DrawFill(engine::Random& random) const {
    if (fillRate >= 1.0) return true;
    if (!(fillRate > 0.0)) return false; // also NaN
    return random.Value() < fillRate;
}

void SimulatedAdVideo::Start(double now, const SimulatedAdSettings& settings,
                             std::optional<AdShowOutcome> outcome) {
    showing_ = true;
    opened_ = false;
    rewardReached_ = false;
    closeRequested_ = false;
    startedAt_ = now;
    elapsed_ = 0;
    length_ = std::clamp(settings.videoSeconds, 0.0, MAX_VIDEO_SECONDS);
    rewardAt_ = std::clamp(settings.rewardAtSeconds, 0.0, length_);
    closeControlAfter_ = std::clamp(settings.closeControlAfterSeconds, 0.0, length_);
    outcome_ = outcome;
}

AdVideoView SimulatedAdVideo::view() const {
    if (!showing_) return {};
    return {std::max(0.0, length_ - elapsed_), elapsed_ >= closeControlAfter_};
}

void SimulatedAdVideo::RequestClose() {
    if (showing_ && view().canClose) closeRequested_ = true;
}

SimulatedAdVideo::Progress SimulatedAdVideo::Advance(double now) {
    Progress progress;
    if (!showing_) return progress;
    if (!opened_) {
        opened_ = true;
        progress.opened = true;
    }
    elapsed_ = std::max(elapsed_, now - startedAt_);
    bool close = closeRequested_;
    if (outcome_ == AdShowOutcome::ClosedEarly && elapsed_ >= rewardAt_ / 2) close = true;
    // An early close is decided before the reward point counts, so it never earns the reward.
    if (!close && !rewardReached_ && elapsed_ >= rewardAt_) {
        rewardReached_ = true;
        progress.rewardReached = true;
    }
    // A video that has played to its end closes by itself, whether a player or a script watches it.
    if (elapsed_ >= length_) close = true;
    if (close) {
        showing_ = false;
        progress.closed = true;
        progress.watchedToEnd = elapsed_ >= length_;
    }
    return progress;
}

} // namespace platform
