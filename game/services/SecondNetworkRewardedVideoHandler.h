#pragma once
// The second ad network's rewarded video: one placement for the whole phone, and the callbacks of the
// most recent show request.
#include <functional>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

struct SecondNetworkRewardedVideoHandler {
    /// The placement of the rewarded video.
    static constexpr std::string_view SECOND_NETWORK_REWARDED_VIDEO_ID = "rewardedVideo";

    static inline std::function<void()> rewardCallback;
    static inline std::function<void()> cancelRewardCallback;
    static inline std::function<void()> failedToShowCallback;

    /// The rewarded placement can be shown now (false without the network's service).
    static bool IsRewardedVideoReady(engine::Engine& engine);
    /// Keeps the callbacks and shows the rewarded placement when it is ready: rewardCallback runs when it
    /// was watched to its end, cancelRewardCallback when it was skipped, failedToShowCallback (when given)
    /// when the network reports that it failed to show; none when it is not ready.
    static void ShowRewardedAd(engine::Engine& engine, std::function<void()> rewardCallback,
                               std::function<void()> cancelRewardCallback,
                               std::function<void()> failedToShowCallback = {});
};

} // namespace game
