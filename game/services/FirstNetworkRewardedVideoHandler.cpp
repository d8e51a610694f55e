/*
 * Loads and shows the first network's rewarded video and turns the network's events into one of a
 * show's three callbacks. The constructor picks the unit ids, subscribes if needed and requests a
 * video; UserOptToWatchAd then stores the callbacks and makes its handler the target of the
 * events. The event functions are static and find that handler through showRequester_. A reward
 * only sets a flag, and the close that follows reads it to choose the callback.
 */
#include "game/services/FirstNetworkRewardedVideoHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/FirstNetworkAdUnitIds.h"
#include "game/services/MissingServiceLog.h"
#include "platform/ads/FirstAdNetwork.h"

#include <utility>

namespace game {

FirstNetworkRewardedVideoHandler::FirstNetworkRewardedVideoHandler(engine::Engine& engine,
                                                                   std::string androidID, std::string iosID)
    : engine_(engine) {
    engine::Log::Info("Inside Rewarded Vide Handler Constructor. andridID: " + androidID);
    if (FirstNetworkAdUnitIds::testModeOn) {
        // The parameters hide the members of the same names, so this-> is needed to reach the
        // members.
        this->androidID = FirstNetworkAdUnitIds::REWARDEDVIDEO_TEST_ANDROID;
        this->iosID = FirstNetworkAdUnitIds::REWARDEDVIDEO_TEST_IOS;
    } else {
        this->androidID = std::move(androidID);
        this->iosID = std::move(iosID);
    }
    // The ids are settled before this point because the request at the end of the constructor
    // reads them.
    rewardBasedVideo = engine.Service<platform::FirstAdNetwork>();
    if (!rewardBasedVideo) {
        LogMissingServiceOnce("first ad network", "no rewarded videos from it");
        return;
    }
    // The flag is static: a second handler skips the subscription but still requests a video of
    // its own.
    if (!callbacksAssigned) {
        engine::Log::Info("Assigning callbacks");
        Subscribe(*rewardBasedVideo);
        callbacksAssigned = true;
    }
    RequestRewardBasedVideo();
}

FirstNetworkRewardedVideoHandler::~FirstNetworkRewardedVideoHandler() {
    // Only the current requester clears the pointer. If handler A is destroyed after handler B has
    // asked for a show, the pointer stays on B and its events still arrive.
    if (showRequester_ == this) showRequester_ = nullptr;
}

void FirstNetworkRewardedVideoHandler::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) return;
    engine::Log::Info("Requesting ad");
    // Every platform other than IPhonePlayer takes the Android unit.
    const bool ios = engine::Application::platform == engine::RuntimePlatform::IPhonePlayer;
    rewardBasedVideo->LoadRewardedVideo(ios ? iosID : androidID);
}

bool FirstNetworkRewardedVideoHandler::IsVideoLoaded() const {
    return rewardBasedVideo && rewardBasedVideo->IsRewardedVideoLoaded();
}

void FirstNetworkRewardedVideoHandler::UserOptToWatchAd(std::function<void()> rewardCallback,
                                                        std::function<void()> cancelRewardCallback,
                                                        std::function<void()> failedToShowCallback) {
    // A refused request returns before any field changes, so the callbacks of an earlier show stay
    // in place.
    if (!IsVideoLoaded()) return;
    this->rewardCallback = std::move(rewardCallback);
    this->cancelRewardCallback = std::move(cancelRewardCallback);
    this->failedToShowCallback = std::move(failedToShowCallback);
    // The flag may still be true from the previous show; left so, a video closed early would earn
    // the reward. It and showRequester_ are set before the show starts, so events find them ready.
    isVideoCompleted = false;
    showRequester_ = this;
    rewardBasedVideo->ShowRewardedVideo();
}

void FirstNetworkRewardedVideoHandler::ResetSubscription() {
    subscription_.clear();
    // With the flag down, the next handler constructed with a network subscribes again.
    callbacksAssigned = false;
    showRequester_ = nullptr;
}

void FirstNetworkRewardedVideoHandler::Subscribe(platform::FirstAdNetwork& network) {
    subscription_.clear();
    subscription_.push_back(
        network.onAdLoaded.Connect([] { engine::Log::Info("HandleRewardBasedVideoLoaded event received"); }));
    subscription_.push_back(network.onAdFailedToLoad.Connect([](const std::string& message) {
        engine::Log::Warning("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    }));
    // The connected functions capture no handler, so the subscription can outlive the one whose
    // constructor made it.
    subscription_.push_back(network.onAdFailedToShow.Connect(&HandleRewardBasedVideoFailedToShow));
    subscription_.push_back(network.onAdOpening.Connect(
        [] { engine::Log::Info("HandleRewardBasedVideoOpened event received"); }));
    subscription_.push_back(network.onAdStarted.Connect(
        [] { engine::Log::Info("HandleRewardBasedVideoStarted event received"); }));
    subscription_.push_back(network.onAdRewarded.Connect(&HandleRewardBasedVideoRewarded));
    subscription_.push_back(network.onAdClosed.Connect(&HandleRewardBasedVideoClosed));
    subscription_.push_back(network.onAdLeavingApplication.Connect(
        [] { engine::Log::Info("HandleRewardBasedVideoLeftApplication event received"); }));
}

void FirstNetworkRewardedVideoHandler::HandleRewardBasedVideoRewarded() {
    // The reward callback waits for the close event, so it does not run while the video is still
    // on screen.
    if (showRequester_) showRequester_->isVideoCompleted = true;
}

void FirstNetworkRewardedVideoHandler::HandleRewardBasedVideoClosed() {
    engine::Log::Info("HandleRewardBasedVideoClosed event received");
    FirstNetworkRewardedVideoHandler* handler = showRequester_;
    if (!handler) return;
    // The next video is requested before any callback runs. After the callback starts, the handler
    // is not used again, so a callback may destroy it or ask for another show.
    handler->RequestRewardBasedVideo();
    // Taken out before running, so that one show runs at most one callback, once.
    auto reward = std::exchange(handler->rewardCallback, nullptr);
    auto cancel = std::exchange(handler->cancelRewardCallback, nullptr);
    // The close settles this show, so a failure reported afterwards finds nothing to run.
    handler->failedToShowCallback = nullptr;
    if (handler->isVideoCompleted) {
        engine::Log::Info("Video is completed. Will run reward callback function");
        if (reward) reward();
    } else {
        engine::Log::Info("Video is not completed. Will run Cancel Reward callback function");
        if (cancel) cancel();
    }
}

void FirstNetworkRewardedVideoHandler::HandleRewardBasedVideoFailedToShow() {
    engine::Log::Warning("HandleRewardBasedVideoFailedToShow event received");
    FirstNetworkRewardedVideoHandler* handler = showRequester_;
    if (!handler) return;
    // The show is over without a close: neither of the other callbacks may run for it later.
    handler->rewardCallback = nullptr;
    handler->cancelRewardCallback = nullptr;
    // The callback is moved to a local and the member emptied before the call, so a repeated
    // failure event runs nothing, and callbacks stored by a new show request made inside it are
    // kept. An empty callback skips the call.
    if (auto failed = std::exchange(handler->failedToShowCallback, nullptr)) failed();
}

} // namespace game
