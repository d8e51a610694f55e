#pragma once
// The first ad network's configuration: the game's application id and its rewarded-video units.
#include <string_view>

namespace game {

struct FirstNetworkAdUnitIds {
    /// When true, handlers use the test units instead of the ones they are given.
    static inline bool testModeOn = false;

    static constexpr std::string_view APPLICATION_ID = "dribbix-first-network-app";

    static constexpr std::string_view REWARDEDVIDEO_TEST_ANDROID = "first-network-test-rewarded-android";
    static constexpr std::string_view REWARDEDVIDEO_TEST_IOS = "first-network-test-rewarded-ios";

    /// Rewarded video for extra time in Adventure.
    static constexpr std::string_view REWARDEDVIDEO_CHALLENGE_ANDROID = "dribbix-rewarded-challenge-android";
    static constexpr std::string_view REWARDEDVIDEO_CHALLENGE_IOS = "dribbix-rewarded-challenge-ios";
};

} // namespace game
