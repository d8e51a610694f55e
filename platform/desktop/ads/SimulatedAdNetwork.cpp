/*
 * Holds what both networks draw on: a random generator seeded from the settings, so equal seeds
 * repeat the same fills, and a first-in, first-out queue of scripted outcomes that is used up
 * before the headless setting applies.
 */
#include "platform/desktop/ads/SimulatedAdNetwork.h"

namespace platform {

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings)
    : settings_(settings), random_(settings.seed) {}

void SimulatedAdNetwork::ScriptNextShow(AdShowOutcome outcome) {
    script_.push_back(outcome);
}

std::optional<AdVideoView> SimulatedAdNetwork::video() const {
    if (!video_.showing()) return std::nullopt;
    return video_.view();
}

void SimulatedAdNetwork::Close() {
    video_.RequestClose();
}

std::optional<AdShowOutcome> SimulatedAdNetwork::TakeShowOutcome() {
    if (script_.empty()) return settings_.headlessOutcome;
    const AdShowOutcome outcome = script_.front();
    script_.pop_front();
    return outcome;
}

} // namespace platform
