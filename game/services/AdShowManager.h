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
    /// Passes the request to the serving network: at most one of the callbacks runs, after the video has
    /// closed; neither when no network serves or its video cannot be shown.
    void ShowRewardedVideoAd(FirstNetworkRewardedVideoHandler& handler, std::function<void()> rewardCallback,
                             std::function<void()> cancelRewardCallback);
};

} // namespace game
