/*
 * Shows a rewarded video from the second ad network and reports the outcome through one of three
 * callbacks. ShowRewardedAd stores the callbacks in static fields, because the result handler is a
 * plain function that receives nothing but the result; that handler then picks the matching one
 * and clears all three. There is thus room for one pending request, and a newer one replaces the
 * callbacks of the one before.
 */
#include "game/services/SecondNetworkRewardedVideoHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/MissingServiceLog.h"
#include "platform/ads/SecondAdNetwork.h"

#include <string>
#include <utility>

namespace game {
namespace {

platform::SecondAdNetwork* Network(engine::Engine& engine) {
    auto* network = engine.Service<platform::SecondAdNetwork>();
    if (!network) LogMissingServiceOnce("second ad network", "no rewarded videos from it");
    return network;
}

// Every callback is taken out before the chosen one runs, so that one show runs at most one, once.
void RunOnly(std::function<void()>& chosen) {
    // Taking the callback out and emptying the fields before the call lets it start another show:
    // the callbacks stored by that new request are not wiped afterwards.
    auto run = std::exchange(chosen, nullptr);
    SecondNetworkRewardedVideoHandler::rewardCallback = nullptr;
    SecondNetworkRewardedVideoHandler::cancelRewardCallback = nullptr;
    SecondNetworkRewardedVideoHandler::failedToShowCallback = nullptr;
    if (run) run();
}

void HandleShowResult(platform::ShowResult result) {
    using H = SecondNetworkRewardedVideoHandler;
    switch (result) {
    case platform::ShowResult::Failed:
        engine::Log::Error("The ad failed to be shown.");
        RunOnly(H::failedToShowCallback);
        return;
    case platform::ShowResult::Skipped:
        engine::Log::Info("The ad was skipped before reaching the end.");
        RunOnly(H::cancelRewardCallback);
        return;
    case platform::ShowResult::Finished:
        engine::Log::Info("The ad was successfully shown.");
        RunOnly(H::rewardCallback);
        return;
    }
}

} // namespace

bool SecondNetworkRewardedVideoHandler::IsRewardedVideoReady(engine::Engine& engine) {
    auto* network = Network(engine);
    return network && network->IsReady(std::string(SECOND_NETWORK_REWARDED_VIDEO_ID));
}

void SecondNetworkRewardedVideoHandler::ShowRewardedAd(engine::Engine& engine,
                                                       std::function<void()> rewardCallback,
                                                       std::function<void()> cancelRewardCallback,
                                                       std::function<void()> failedToShowCallback) {
    SecondNetworkRewardedVideoHandler::rewardCallback = std::move(rewardCallback);
    SecondNetworkRewardedVideoHandler::cancelRewardCallback = std::move(cancelRewardCallback);
    SecondNetworkRewardedVideoHandler::failedToShowCallback = std::move(failedToShowCallback);
    // Nothing is called back when no video is ready, so a caller that must react to that asks
    // IsRewardedVideoReady first.
    if (!IsRewardedVideoReady(engine)) return;
    // The service needs no null check here, since the readiness test is false without it.
    engine.Service<platform::SecondAdNetwork>()->Show(std::string(SECOND_NETWORK_REWARDED_VIDEO_ID),
                                                      &HandleShowResult);
}

} // namespace game
