/*
 * Each call reads AdSwitch afresh and hands the work to the first network through the caller's
 * handler, or to the second through static functions that need only that handler's engine. Nothing
 * is remembered between calls, so a ready check holds for a later show only while AdSwitch stays
 * the same.
 */
#include "game/services/AdShowManager.h"

#include "engine/core/Log.h"
#include "game/services/AdSwitch.h"
#include "game/services/FirstNetworkRewardedVideoHandler.h"
#include "game/services/PausePreventer.h"
#include "game/services/SecondNetworkRewardedVideoHandler.h"

#include <string>

namespace game {

bool AdShowManager::CheckIfVideoLoaded(FirstNetworkRewardedVideoHandler& handler) {
    switch (AdSwitch) {
    // AdSwitch is a plain int, hence the casts; a value such as 2 matches no enumerator and
    // reaches the default.
    case int(AdSwitches::FirstNetwork):
        return handler.IsVideoLoaded();
    case int(AdSwitches::SecondNetwork):
        return SecondNetworkRewardedVideoHandler::IsRewardedVideoReady(handler.engine());
    default:
        return false;
    }
}

void AdShowManager::PreventPauseForRewardedVideolAds(FirstNetworkRewardedVideoHandler& handler) {
    // Without a ready video no ad would take the foreground, and the prevention would be spent on
    // a later, genuine pause.
    if (!CheckIfVideoLoaded(handler)) return;
    PausePreventer(handler.engine()).PreventPause();
}

// Does not touch pause prevention itself: a caller that wants it calls
// PreventPauseForRewardedVideolAds first, before the ad opens.
void AdShowManager::ShowRewardedVideoAd(FirstNetworkRewardedVideoHandler& handler,
                                        std::function<void()> rewardCallback,
                                        std::function<void()> cancelRewardCallback,
                                        std::function<void()> failedToShowCallback) {
    engine::Log::Info("AD SWITCH: " + std::to_string(AdSwitch));
    switch (AdSwitch) {
    case int(AdSwitches::FirstNetwork):
        engine::Log::Info("The first ad network serves the rewarded video");
        handler.UserOptToWatchAd(std::move(rewardCallback), std::move(cancelRewardCallback),
                                 std::move(failedToShowCallback));
        return;
    case int(AdSwitches::SecondNetwork):
        engine::Log::Info("The second ad network serves the rewarded video");
        SecondNetworkRewardedVideoHandler::ShowRewardedAd(handler.engine(), std::move(rewardCallback),
                                                          std::move(cancelRewardCallback),
                                                          std::move(failedToShowCallback));
        return;
    default:
        engine::Log::Info("No ad network serves rewarded videos");
        return;
    }
}

} // namespace game
