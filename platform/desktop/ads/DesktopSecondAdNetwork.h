#pragma once
// The second ad network simulated on this machine. Initialize loads every configured placement; a load
// takes settings.loadSeconds and fills by settings.fillRate (seeded draws); a placement that failed
// retries after settings.retryAfterFailedLoadSeconds, and one that was shown reloads at once. A show plays
// a full-screen video of settings.videoSeconds: Finished when watched to its end, Skipped when closed
// before. Without a player the outcome of each show is scripted (ScriptNextShow) or
// settings.headlessOutcome. Everything is reported from Tick.
#include "platform/ads/SecondAdNetwork.h"
#include "platform/desktop/ads/SimulatedAdNetwork.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

class DesktopSecondAdNetwork final : public SecondAdNetwork, public SimulatedAdNetwork {
public:
    /// placements: the placement ids set up for the game on the network's side.
    explicit DesktopSecondAdNetwork(SimulatedAdSettings settings = {},
                                    std::vector<std::string> placements = {"rewardedVideo"});

    void Initialize(const std::string& gameId) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId, std::function<void(ShowResult)> result) override;

    /// Delivers the loads and results that are due and plays the shown video on; now: game time in seconds.
    void Tick(double now);

private:
    struct Placement {
        bool ready = false;
        bool loading = false;
        double dueAt = 0;
    };
    void StartLoad(Placement& placement, double delay);

    bool initialized_ = false;
    std::map<std::string, Placement> placements_;
    std::string shownPlacement_;
    std::function<void(ShowResult)> shownResult_;
    std::vector<std::function<void()>> due_; ///< results decided at a call, delivered at the next tick
};

} // namespace platform
