#pragma once
// The first ad network: one process-wide rewarded-video object that loads a video for an ad unit, says
// whether one is loaded and shows it full screen. Everything that happens afterwards is reported
// through the events below, on the main thread. Game code reaches it as
// engine.Service<platform::FirstAdNetwork>().
#include "engine/core/Signal.h"

#include <string>

namespace platform {

class FirstAdNetwork {
public:
    virtual ~FirstAdNetwork() = default;

    /// Starts the network for the application's id. Loads requested before this fail.
    virtual void Initialize(const std::string& applicationId) = 0;
    /// Loads a video for the ad unit with a default request, replacing any video loaded or loading.
    /// Ends in onAdLoaded or onAdFailedToLoad.
    virtual void LoadRewardedVideo(const std::string& adUnitId) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    /// Shows the loaded video full screen; does nothing when none is loaded or one is already shown.
    /// A loaded video that cannot be played is reported through onAdFailedToShow.
    virtual void ShowRewardedVideo() = 0;

    engine::Signal<> onAdLoaded;
    engine::Signal<const std::string&> onAdFailedToLoad; ///< with the network's message
    engine::Signal<> onAdFailedToShow; ///< a show found the loaded video unable to play; nothing opens
    engine::Signal<> onAdOpening;
    engine::Signal<> onAdStarted;
    engine::Signal<> onAdRewarded; ///< the video was watched to its reward point
    engine::Signal<> onAdClosed;
    engine::Signal<> onAdLeavingApplication; ///< the player followed the ad out of the game
};

} // namespace platform
