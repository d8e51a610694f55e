#pragma once
// Routes rewarded-video ready checks and show requests to the network that AdSwitch names.
#include <functional>

namespace game {

class FirstNetworkRewardedVideoHandler;

class AdShowManager {
public:
    /// With AdSwitch 0 whether the handler's first-network video is loaded, with 1 whether the second
    /// network's rewarded placement is ready; false for any other value.
    static bool CheckIfVideoLoaded(FirstNetworkRewardedVideoHandler& handler);
    /// When the serving network's video is ready, lets the next activity pause (the ad taking the
    /// foreground) pass without pausing the game.
    void PreventPauseForRewardedVideolAds(FirstNetworkRewardedVideoHandler& handler);
    /// Passes the request to the serving network: at most one of the callbacks runs, the first two after
    /// the video has closed, failedToShowCallback (when given) when the network reports that the video
    /// could not be played; none when no network serves or its video is not ready.
    void ShowRewardedVideoAd(FirstNetworkRewardedVideoHandler& handler, std::function<void()> rewardCallback,
                             std::function<void()> cancelRewardCallback,
                             std::function<void()> failedToShowCallback = {});
};

} // namespace game
