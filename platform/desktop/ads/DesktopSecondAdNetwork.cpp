/*
 * Simulates a network whose placements load by themselves once Initialize has run, each with its
 * own ready, loading and due state. Show either starts the one shared video or queues a failure,
 * and Tick settles due loads, delivers queued failures and finally advances the video. A closed
 * video restarts its placement's load and hands the game its result.
 */
#include "platform/desktop/ads/DesktopSecondAdNetwork.h"

#include "engine/core/Log.h"

namespace platform {

DesktopSecondAdNetwork::DesktopSecondAdNetwork(SimulatedAdSettings settings,
                                               std::vector<std::string> placements)
    : SimulatedAdNetwork(settings) {
    // Duplicate ids collapse into one entry, and an empty list leaves a network on which IsReady
    // is false for every id.
    for (auto& id : placements)
        placements_[std::move(id)] = Placement{};
}

void DesktopSecondAdNetwork::Initialize(const std::string& gameId) {
    if (gameId.empty()) {
        engine::Log::Error("Second ad network: not initialised, the game id is empty");
        return;
    }
    // A repeated call must not restart the loads, as StartLoad would take away the readiness of
    // placements already loaded.
    if (initialized_) return;
    initialized_ = true;
    engine::Log::Info("Second ad network: initialised for game id " + gameId);
    for (auto& [id, placement] : placements_)
        StartLoad(placement, settings_.loadSeconds);
}

// Uses find rather than operator[], so asking about an unknown id gives false and adds no
// placement.
bool DesktopSecondAdNetwork::IsReady(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second.ready;
}

void DesktopSecondAdNetwork::Show(const std::string& placementId, std::function<void(ShowResult)> result) {
    // Moves the caller's callback into the queue, so it may run at most once per Show; an empty
    // callback queues nothing.
    auto deliverLater = [this, &result](ShowResult r) {
        if (result) due_.push_back([result = std::move(result), r] { result(r); });
    };
    if (video_.showing() || !IsReady(placementId)) {
        engine::Log::Info("Second ad network: placement \"" + placementId + "\" is not ready to show");
        deliverLater(ShowResult::Failed);
        return;
    }
    const std::optional<AdShowOutcome> outcome = TakeShowOutcome();
    if (outcome == AdShowOutcome::FailedToShow) {
        // The loaded video stays, so the game may offer it again.
        engine::Log::Warning("Second ad network: the video of \"" + placementId + "\" could not be shown");
        deliverLater(ShowResult::Failed);
        return;
    }
    // IsReady has already found this id, so operator[] cannot insert a new placement here.
    placements_[placementId].ready = false;
    shownPlacement_ = placementId;
    shownResult_ = std::move(result);
    video_.Start(now_, settings_, outcome);
}

void DesktopSecondAdNetwork::StartLoad(Placement& placement, double delay) {
    placement.ready = false;
    placement.loading = true;
    placement.dueAt = now_ + delay;
}

void DesktopSecondAdNetwork::Tick(double now) {
    now_ = now;
    // The map is walked in id order, so placements due in the same tick take their seeded draws in
    // a repeatable order.
    for (auto& [id, placement] : placements_) {
        if (!placement.loading || now < placement.dueAt) continue;
        placement.loading = false;
        if (DrawFill()) {
            placement.ready = true;
        } else {
            engine::Log::Warning("Second ad network: placement \"" + id + "\" failed to load: No fill");
            // The wait counts from this tick, not from the missed due time: a load failing at 12
            // with a retry of 30 is due at 42.
            StartLoad(placement, settings_.retryAfterFailedLoadSeconds);
        }
    }
    // The queue is emptied before the callbacks run, so a callback that calls Show and is refused
    // queues its result for the next tick instead of growing the list being walked.
    auto due = std::move(due_);
    due_.clear();
    for (auto& deliver : due)
        deliver();
    if (!video_.showing()) return;
    const SimulatedAdVideo::Progress progress = video_.Advance(now);
    if (!progress.closed) return;
    // The shown placement reloads before the game hears the result, as the network does.
    if (auto it = placements_.find(shownPlacement_); it != placements_.end())
        StartLoad(it->second, settings_.loadSeconds);
    // The callback is taken out first because it may itself show another ready placement, which
    // stores a new shownResult_ that must not be cleared afterwards.
    auto result = std::move(shownResult_);
    shownResult_ = nullptr;
    if (result) result(progress.watchedToEnd ? ShowResult::Finished : ShowResult::Skipped);
}

} // namespace platform
