#pragma once
// The first ad network simulated on this machine: a load takes settings.loadSeconds and fills by
// settings.fillRate (seeded draws, so a headless run repeats); a show plays a full-screen video of
// settings.videoSeconds whose reward point is settings.rewardAtSeconds. Without a player the outcome of
// each show is scripted (ScriptNextShow) or settings.headlessOutcome. Everything is reported from Tick.
#include "platform/ads/FirstAdNetwork.h"
#include "platform/desktop/ads/SimulatedAdNetwork.h"

#include <optional>
#include <string>

namespace platform {

class DesktopFirstAdNetwork final : public FirstAdNetwork, public SimulatedAdNetwork {
public:
    explicit DesktopFirstAdNetwork(SimulatedAdSettings settings = {});

    void Initialize(const std::string& applicationId) override;
    void LoadRewardedVideo(const std::string& adUnitId) override;
    bool IsRewardedVideoLoaded() const override { return loaded_; }
    void ShowRewardedVideo() override;

    /// Delivers the loads that are due and plays the shown video on; now: game time in seconds.
    void Tick(double now);
    /// The player tapped the ad while it was shown (front end): the game is left for the advertiser.
    void ClickAd();

private:
    struct PendingLoad {
        std::string adUnitId;
        double dueAt = 0;
        std::string failure; ///< fails with this message when not empty
    };

    bool initialized_ = false;
    std::optional<PendingLoad> pending_;
    bool loaded_ = false;
    bool failedToShow_ = false; ///< a show failed; reported at the next Tick
};

} // namespace platform
