#pragma once
// The first ad network's rewarded video for one caller (the Adventure round makes one per scene). The
// network has a single video object per phone; its events are subscribed once and always go
// to the handler that made the most recent show request, so a video shown from a later scene reports to
// that scene.
#include "engine/core/Signal.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
namespace platform {
class FirstAdNetwork;
}

namespace game {

class FirstNetworkRewardedVideoHandler {
public:
    /// Subscribes to the network's events when nobody has yet, then requests a video for this
    /// platform's unit (the test units when FirstNetworkAdUnitIds::testModeOn).
    FirstNetworkRewardedVideoHandler(engine::Engine& engine, std::string androidID, std::string iosID);
    ~FirstNetworkRewardedVideoHandler();
    FirstNetworkRewardedVideoHandler(const FirstNetworkRewardedVideoHandler&) = delete;
    FirstNetworkRewardedVideoHandler& operator=(const FirstNetworkRewardedVideoHandler&) = delete;

    /// Loads a video for this platform's unit into the process-wide video object.
    void RequestRewardBasedVideo();
    /// The process-wide video object holds a loaded video.
    bool IsVideoLoaded() const;
    /// Shows the loaded video; after it closes, rewardCallback runs when it was watched to the reward
    /// point, cancelRewardCallback otherwise; failedToShowCallback (when given) instead when the network
    /// reports that the video could not be played. Without a loaded video nothing happens and none runs.
    void UserOptToWatchAd(std::function<void()> rewardCallback, std::function<void()> cancelRewardCallback,
                          std::function<void()> failedToShowCallback = {});

    engine::Engine& engine() const { return engine_; }

    std::string androidID;
    std::string iosID;
    /// The network's process-wide video object; null when no such service was provided.
    platform::FirstAdNetwork* rewardBasedVideo = nullptr;
    std::function<void()> rewardCallback;
    std::function<void()> cancelRewardCallback;
    std::function<void()> failedToShowCallback;
    bool isVideoCompleted = false;

    /// The network's events have been subscribed (once per phone, PhoneContext).
    static inline bool callbacksAssigned = false;
    /// Drops the subscription, as at program start (for tests that make a new network each).
    static void ResetSubscription();

private:
    friend class PhoneContext; // keeps the subscription per phone

    static void Subscribe(platform::FirstAdNetwork& network);
    static void HandleRewardBasedVideoRewarded();
    static void HandleRewardBasedVideoClosed();
    static void HandleRewardBasedVideoFailedToShow();

    engine::Engine& engine_;
    /// The handler of the most recent show request; null before one or once that handler is gone.
    static inline FirstNetworkRewardedVideoHandler* showRequester_ = nullptr;
    static inline std::vector<engine::Connection> subscription_;
};

} // namespace game
