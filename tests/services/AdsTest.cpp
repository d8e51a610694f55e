/*
 * Plays rewarded videos on two simulated ad networks, on simulated time, and checks who is offered
 * a video, how it ends and which callback runs. A handler requests a video when it is created, the
 * engine runs until the load is done, and AdShowManager then asks and shows through the network
 * that `AdSwitch` selects. The networks are initialised before the handler exists, because a
 * failed load is not retried. The switch, the first network's subscription, the second network's
 * callbacks and the platform belong to the process, so they are reset around each test and before
 * each case of the loops that use them.
 */
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/AdShowManager.h"
#include "game/services/AdSwitch.h"
#include "game/services/FirstNetworkAdInitializer.h"
#include "game/services/FirstNetworkRewardedVideoHandler.h"
#include "game/services/SecondNetworkAdsInitializer.h"
#include "game/services/SecondNetworkRewardedVideoHandler.h"
#include "platform/desktop/ads/DesktopAdServices.h"
#include "platform/desktop/device/DesktopDevice.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using game::AdShowManager;
using game::FirstNetworkRewardedVideoHandler;
using platform::AdShowOutcome;

namespace {

// The unit that counts in these tests, since the platform is set to Android; the iOS unit is
// passed beside it to fill the other parameter.
constexpr const char* ANDROID_UNIT = "unit-android";

/// Both simulated networks in an engine, started the way the start scene starts them.
class AdsTest : public ::testing::Test {
protected:
    // Reset on both sides: before, in case an earlier test left values behind, and after, so that
    // none of this test's callbacks outlive the counters they refer to.
    AdsTest() { ResetProcessState(); }
    ~AdsTest() override { ResetProcessState(); }

    // Also called at the top of a loop's case, because the fixture is built once per test and not
    // once per case. The callbacks capture a case's local counters by reference, so they must be
    // dropped before the next case, and the first handler must subscribe anew to that case's own
    // networks.
    static void ResetProcessState() {
        game::AdSwitch = 0;
        FirstNetworkRewardedVideoHandler::ResetSubscription();
        game::SecondNetworkRewardedVideoHandler::rewardCallback = nullptr;
        game::SecondNetworkRewardedVideoHandler::cancelRewardCallback = nullptr;
        engine::Application::platform = engine::RuntimePlatform::Android;
    }

    // The times fix the moments the tests rely on. A load takes 0.5 seconds, so a run of 1.0
    // finishes it. In the 3-second video the close control comes at 1.0 and the reward at 2.0:
    // closing at 1.5 is possible but too early for the reward, closing at 2.5 is past it. A fill
    // rate of 1 fills each request and 0 fills none.
    static platform::SimulatedAdSettings Settings(double fillRate = 1.0) {
        return {.loadSeconds = 0.5,
                .fillRate = fillRate,
                .videoSeconds = 3.0,
                .rewardAtSeconds = 2.0,
                .closeControlAfterSeconds = 1.0};
    }

    void StartNetworks(const platform::SimulatedAdSettings& first,
                       const platform::SimulatedAdSettings& second) {
        // The services must be in the engine before the initializer components start, which the
        // step at the end lets them do.
        ads.emplace(platform::ProvideDesktopAdServices(engine, first, second));
        auto& intro = engine.CreateObject("AdsInitializers");
        intro.AddComponent<game::FirstNetworkAdInitializer>();
        intro.AddComponent<game::SecondNetworkAdsInitializer>();
        engine.Step(engine.fixedFrameTime);
    }

    // The order matters: members are destroyed in reverse, so the ad services go before the engine
    // they were provided to, and the log capture outlasts both.
    engine::LogCapture log;
    engine::Engine engine;
    std::optional<platform::DesktopAdServices> ads;
};

struct CallbackCounts {
    int reward = 0;
    int cancel = 0;
};

} // namespace

TEST_F(AdsTest, SwitchRoutesReadyChecksAndShowsToTheServingNetwork) {
    enum class Shows { None, First, Second };
    struct Case {
        int adSwitch;
        bool firstFills, secondFills;
        bool ready;
        Shows shows;
    };
    // The network that is not selected never steps in: with switch 0 and only the second network
    // filled, nothing is ready and nothing is shown. Values other than 0 and 1 select no network,
    // even when both have a video.
    const Case cases[] = {
        {0, true, false, true, Shows::First},  {0, false, true, false, Shows::None},
        {1, false, true, true, Shows::Second}, {1, true, false, false, Shows::None},
        {2, true, true, false, Shows::None},   {-1, true, true, false, Shows::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("AdSwitch " + std::to_string(c.adSwitch) + ", first fills " +
                     std::to_string(c.firstFills) + ", second fills " + std::to_string(c.secondFills));
        ResetProcessState();
        engine::Engine e;
        // The flags become fill rates here: true converts to 1.0 and false to 0.0.
        auto networks =
            platform::ProvideDesktopAdServices(e, Settings(c.firstFills), Settings(c.secondFills));
        networks.first.Initialize("app");
        networks.second.Initialize("game");
        FirstNetworkRewardedVideoHandler handler(e, ANDROID_UNIT, "unit-ios");
        e.Run(1.0);
        game::AdSwitch = c.adSwitch;
        EXPECT_EQ(AdShowManager::CheckIfVideoLoaded(handler), c.ready);

        // Drops the lines of loading and of the ready check, so the switch line found below comes
        // from the show itself.
        log.Clear();
        CallbackCounts counts;
        AdShowManager().ShowRewardedVideoAd(
            handler, [&] { ++counts.reward; }, [&] { ++counts.cancel; });
        // One frame is enough for the video to be up, and it is still far from its end, so the
        // screen can be checked before anything closes.
        e.Step(e.fixedFrameTime);
        EXPECT_TRUE(log.Contains("AD SWITCH: " + std::to_string(c.adSwitch)));
        EXPECT_EQ(networks.first.video().has_value(), c.shows == Shows::First);
        EXPECT_EQ(networks.second.video().has_value(), c.shows == Shows::Second);
        // Longer than the 3-second video, which nobody closes: it runs to its end and gives the
        // reward once. Where no video was shown, neither callback may run.
        e.Run(5.0);
        EXPECT_EQ(counts.reward, c.shows == Shows::None ? 0 : 1);
        EXPECT_EQ(counts.cancel, 0);
    }
}

TEST_F(AdsTest, EachShowRunsAtMostOneCallbackAfterTheNextVideoWasRequested) {
    // How the video ends: scripted headless outcomes, or a player closing it at a moment into the video.
    struct Case {
        const char* name;
        int adSwitch;
        std::optional<AdShowOutcome> outcome; ///< nullopt: the player closes at closeAt (never below 0)
        double closeAt;
        int reward, cancel;
    };
    // A failed show runs neither callback. The networks differ when a player closes at 2.5
    // seconds: the first has passed its reward point at 2.0 and rewards, while the second counts
    // it as a skip and cancels. A `closeAt` of -1 lets the video run out.
    const Case cases[] = {
        {"first, watched", 0, AdShowOutcome::Watched, 0, 1, 0},
        {"first, closed early", 0, AdShowOutcome::ClosedEarly, 0, 0, 1},
        {"first, failed to show", 0, AdShowOutcome::FailedToShow, 0, 0, 0},
        {"first, player closes before the reward point", 0, std::nullopt, 1.5, 0, 1},
        {"first, player closes after the reward point", 0, std::nullopt, 2.5, 1, 0},
        {"second, watched", 1, AdShowOutcome::Watched, 0, 1, 0},
        {"second, closed early", 1, AdShowOutcome::ClosedEarly, 0, 0, 1},
        {"second, failed to show", 1, AdShowOutcome::FailedToShow, 0, 0, 0},
        {"second, player skips", 1, std::nullopt, 2.5, 0, 1},
        {"first, player lets it run to its end", 0, std::nullopt, -1, 1, 0},
        {"second, player lets it run to its end", 1, std::nullopt, -1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        engine::Engine e;
        auto settings = Settings();
        settings.headlessOutcome = c.outcome;
        auto networks = platform::ProvideDesktopAdServices(e, settings, settings);
        networks.first.Initialize("app");
        networks.second.Initialize("game");
        FirstNetworkRewardedVideoHandler handler(e, ANDROID_UNIT, "unit-ios");
        e.Run(1.0);
        game::AdSwitch = c.adSwitch;
        ASSERT_TRUE(AdShowManager::CheckIfVideoLoaded(handler));

        CallbackCounts counts;
        // Stays at -1 while no callback has run, which keeps that case apart from a callback that
        // ran before any request.
        int requestsAtCallback = -1;
        auto requests = [&] { return log.Count("Requesting ad"); };
        // Removes the request made when the handler was created, so the count starts at 0 and a 1
        // inside a callback means the next video was already requested.
        log.Clear();
        AdShowManager().ShowRewardedVideoAd(
            handler,
            [&] {
                ++counts.reward;
                requestsAtCallback = requests();
            },
            [&] {
                ++counts.cancel;
                requestsAtCallback = requests();
            });
        // Scripted outcomes need no player, and a negative `closeAt` means that nobody closes, so
        // both skip this part.
        if (!c.outcome && c.closeAt >= 0) {
            e.Run(c.closeAt);
            const auto video = c.adSwitch == 0 ? networks.first.video() : networks.second.video();
            ASSERT_TRUE(video.has_value());
            EXPECT_TRUE(video->canClose);
            // For a close at 1.5 seconds, 3.0 - 1.5 leaves 1.5; the tolerance allows for time that
            // moves in whole frames.
            EXPECT_NEAR(video->remainingSeconds, std::max(0.0, 3.0 - c.closeAt), 0.05);
            c.adSwitch == 0 ? networks.first.Close() : networks.second.Close();
        }
        // Covers the rest of the video and the 0.5 seconds that loading its replacement takes,
        // which the ready check at the end depends on.
        e.Run(10.0);
        // A finished video closes itself: nothing is left on the screen.
        EXPECT_FALSE(networks.first.video() || networks.second.video());
        EXPECT_EQ(counts.reward, c.reward);
        EXPECT_EQ(counts.cancel, c.cancel);
        // Asked of the first network alone, and only where a callback was due: after a failed show
        // `requestsAtCallback` is still -1.
        if (c.adSwitch == 0 && c.reward + c.cancel > 0) {
            EXPECT_EQ(requestsAtCallback, 1);
        }
        // Shown videos are replaced and a video that failed to show stays: the next offer can be made.
        EXPECT_TRUE(AdShowManager::CheckIfVideoLoaded(handler));
        if (c.outcome == AdShowOutcome::FailedToShow && c.adSwitch == 1) {
            EXPECT_TRUE(log.Contains("The ad failed to be shown."));
        }
    }
}

TEST_F(AdsTest, AVideoShownFromALaterSceneReportsToThatScenesHandler) {
    StartNetworks(Settings(), Settings());
    FirstNetworkRewardedVideoHandler firstScene(engine, ANDROID_UNIT, "unit-ios");
    engine.Run(1.0);
    CallbackCounts first, second;
    // No outcome is scripted, so this video runs its full 3 seconds; the 5 seconds that follow
    // also leave time for the next load.
    firstScene.UserOptToWatchAd([&] { ++first.reward; }, [&] { ++first.cancel; });
    engine.Run(5.0);
    EXPECT_EQ(first.reward, 1);

    // Created while the first handler still exists. The two share one subscription to the network,
    // so the events must reach the callbacks of the latest show and not those of the handler that
    // subscribed.
    FirstNetworkRewardedVideoHandler secondScene(engine, ANDROID_UNIT, "unit-ios");
    engine.Run(1.0);
    // Applies to the next show only. It makes the second result a cancel, which cannot be mistaken
    // for the first one's reward.
    ads->first.ScriptNextShow(AdShowOutcome::ClosedEarly);
    secondScene.UserOptToWatchAd([&] { ++second.reward; }, [&] { ++second.cancel; });
    engine.Run(5.0);
    EXPECT_EQ(second.cancel, 1);
    EXPECT_EQ(second.reward, 0);
    EXPECT_EQ(first.reward, 1);
    EXPECT_EQ(first.cancel, 0);
    // The log is not cleared in this test, so both counts span the two scenes: one subscription,
    // and one closed event for each of the two shows. Subscribing again for the second scene would
    // break the first count.
    EXPECT_EQ(log.Count("Assigning callbacks"), 1);
    EXPECT_EQ(log.Count("HandleRewardBasedVideoClosed event received"), 2);
}

TEST_F(AdsTest, FirstNetworkLoadsReportTheirOutcome) {
    struct Case {
        const char* name;
        bool initialise;
        const char* unit;
        double fillRate;
        const char* line; ///< logged by the handler
    };
    const Case cases[] = {
        {"fills", true, ANDROID_UNIT, 1.0, "HandleRewardBasedVideoLoaded event received"},
        {"no fill", true, ANDROID_UNIT, 0.0,
         "HandleRewardBasedVideoFailedToLoad event received with message: No fill"},
        {"not initialised", false, ANDROID_UNIT, 1.0,
         "HandleRewardBasedVideoFailedToLoad event received with message: Ad network not initialised"},
        {"empty unit", true, "", 1.0,
         "HandleRewardBasedVideoFailedToLoad event received with message: Invalid ad unit id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        log.Clear();
        engine::Engine e;
        auto networks = platform::ProvideDesktopAdServices(e, Settings(c.fillRate), Settings());
        // Left out in one case, so that the handler's request meets a network that was never
        // started.
        if (c.initialise) networks.first.Initialize("app");
        FirstNetworkRewardedVideoHandler handler(e, c.unit, "unit-ios");
        e.Run(1.0);
        EXPECT_TRUE(log.Contains(c.line));
        // A video is ready only when the network fills, was initialised and got a usable unit;
        // each failing case breaks exactly one of the three.
        EXPECT_EQ(handler.IsVideoLoaded(), c.fillRate > 0 && c.initialise && *c.unit);
        // A failed load is not retried by itself.
        e.Run(60.0);
        // Still the single request made for the new handler, after a minute more of running. The
        // log was cleared at the start of the case, so earlier cases do not count.
        EXPECT_EQ(log.Count("Requesting ad"), 1);
    }
}

TEST_F(AdsTest, FillDrawsRepeatForTheSameSeed) {
    auto fills = [](uint64_t seed) {
        auto settings = Settings(0.5);
        settings.seed = seed;
        // Built anew on each call, so the draws start again from the seed. There is no engine
        // here; the loop moves the time by hand.
        platform::DesktopFirstAdNetwork network(settings);
        network.Initialize("app");
        std::string outcomes;
        double now = 0;
        for (int i = 0; i < 40; ++i) {
            network.LoadRewardedVideo(ANDROID_UNIT);
            // Each tick moves the time on by 1.0 second, more than the 0.5 a load takes, so every
            // request is settled before its outcome is noted.
            network.Tick(now += 1.0);
            outcomes += network.IsRewardedVideoLoaded() ? 'F' : '-';
        }
        return outcomes;
    };
    const std::string first = fills(7);
    EXPECT_EQ(first, fills(7));
    // Both outcomes must occur within the 40 draws; otherwise two equal strings would prove
    // nothing about the seed.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(AdsTest, PreventedPauseLetsOnlyTheNextActivityPausePass) {
    struct Case {
        const char* name;
        bool videoReady;
        bool minimise; ///< the pause comes from minimising rather than losing the focus
        // Whether the first pause reaches the game; the second one must do so in every case.
        bool firstPausePauses;
    };
    const Case cases[] = {
        {"video ready, focus lost", true, false, false},
        {"video ready, minimised", true, true, false},
        {"no video, nothing prevented", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        log.Clear();
        engine::Engine e;
        auto networks = platform::ProvideDesktopAdServices(e, Settings(c.videoReady ? 1.0 : 0.0), Settings());
        networks.first.Initialize("app");
        auto& device = platform::ProvideDesktopDevice(e);
        std::vector<bool> pauses;
        auto connection = device.applicationPause.Connect([&](bool paused) { pauses.push_back(paused); });
        FirstNetworkRewardedVideoHandler handler(e, ANDROID_UNIT, "unit-ios");
        e.Run(1.0);

        // Takes effect only when a video is ready. With nothing to show, no callback is set and
        // the first pause goes through as usual.
        AdShowManager().PreventPauseForRewardedVideolAds(handler);
        EXPECT_EQ(log.Contains("Set callback ok!"), c.videoReady);
        EXPECT_EQ(log.Contains("androidActivityCallbackHandler: False"), c.videoReady);
        auto pauseActivity = [&](bool paused) {
            // Focus runs opposite to pausing: a pause is the loss of focus, so the flag is turned
            // round for it but not for minimising.
            c.minimise ? device.SetWindowMinimised(paused) : device.SetWindowFocus(!paused);
        };
        pauseActivity(true);
        EXPECT_EQ(device.gamePaused(), c.firstPausePauses);
        // The return from a pause that was let pass must not leave the game paused, nor send an
        // event of its own. It also ends the exception, so the next pause counts again.
        pauseActivity(false);
        EXPECT_FALSE(device.gamePaused());
        pauseActivity(true);
        EXPECT_TRUE(device.gamePaused());
        pauseActivity(false);
        // Two rounds of pause and resume were played. If the first was held back, only the second
        // pair is heard, true then false; otherwise both pairs are.
        const std::vector<bool> expected =
            c.firstPausePauses ? std::vector<bool>{true, false, true, false} : std::vector<bool>{true, false};
        EXPECT_EQ(pauses, expected);
    }
}
