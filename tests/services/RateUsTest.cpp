/*
 * Drives the rating prompt, the play-time counter and the store and mail links, advancing engine
 * time by hand. The pieces meet through three stored preference integers: a test sets them, builds
 * a scene, steps the engine and reads them back. Those integers outlive any one engine, so each
 * case writes all three again before it creates its components. Links opened from the panel go to
 * a recording device registered with the fixture's engine, which lets the button test compare them
 * as text.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/services/PlayTimeHandler.h"
#include "game/services/RateUsController.h"
#include "game/services/RateUsPanel.h"
#include "game/services/StoreLinks.h"
#include "platform/device/Device.h"
#include "tests/services/EngagementFixture.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using game::PlayerPrefsHandler;

namespace {

using test_support::RecordingDevice;

int32_t Stored(std::u16string_view key) {
    return PlayerPrefsHandler::GetInt_Encyrpted(key);
}

} // namespace

class RateUsTest : public EngagementFixture {
protected:
    // Registered before a test builds any scene, so a link opened through the device service is
    // recorded. Only the fixture's engine gets the recorder; the local engines that some tests
    // create do not.
    RateUsTest() { engine.ProvideService<platform::Device>(&device); }

    // Call this before the first frame of the components under test, so that they start from these
    // values and not from what the previous case left behind.
    void SetCounters(int32_t done, int32_t forRateUs, int32_t forStats) {
        PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::RATE_US_DONE, done);
        PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::SECONDS_PLAYED_FOR_RATE_US, forRateUs);
        PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::SECONDS_PLAYED_FOR_STATS, forStats);
    }

    /// A menu with the controller and its panel, started.
    game::RateUsController& StartMenu() {
        // Assigned inside the Build callback and dereferenced below, so this relies on Build
        // running the callback before it returns.
        game::RateUsController* controller = nullptr;
        engine.Build([&] {
            auto& canvas = engine.CreateObject("MenuCanvas");
            canvas.AddComponent<engine::Canvas>();
            controller = &engine.CreateObject("RateUsController").AddComponent<game::RateUsController>();
            game::RateUsPanel::Build(engine, canvas, *controller);
        });
        // One frame is enough for the controller to decide whether the panel shows, so callers can
        // check activeSelf right away.
        Frames(1);
        return *controller;
    }

    RecordingDevice device;
};

// The limit is inclusive: 2690 keeps the panel hidden and the count as it was, while 2700 shows it
// and sets the count to 0. A done value of 1 overrides any count and also leaves it alone, so 9000
// stays 9000.
TEST_F(RateUsTest, ThePanelShowsOnceTheCountReaches2700AndTheCountStartsAgain) {
    struct Case {
        int32_t done;
        int32_t counted;
        bool shown;
        int32_t countedAfter;
    };
    const Case cases[] = {{0, 0, false, 0},   {0, 2690, false, 2690}, {0, 2700, true, 0},
                          {0, 9000, true, 0}, {1, 2700, false, 2700}, {1, 9000, false, 9000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("done " + std::to_string(c.done) + ", counted " + std::to_string(c.counted));
        // A new engine for each case keeps the previous controller from running against the
        // counters set for this one.
        engine::Engine menu;
        SetCounters(c.done, c.counted, 0);
        engine::LogCapture log;
        game::RateUsController* controller = nullptr;
        menu.Build([&] {
            auto& canvas = menu.CreateObject("MenuCanvas");
            controller = &menu.CreateObject("RateUsController").AddComponent<game::RateUsController>();
            game::RateUsPanel::Build(menu, canvas, *controller);
        });
        menu.Step(1.0f / 60.0f);
        // The logged number is the count as it was found, before the reset: the 2700 case logs
        // 2700 although 0 is stored by the end of the frame.
        EXPECT_TRUE(log.Contains("secondsPlayedForRateUs: " + std::to_string(c.counted)));
        EXPECT_EQ(controller->likeTheApp->activeSelf(), c.shown);
        EXPECT_EQ(Stored(PlayerPrefsHandler::SECONDS_PLAYED_FOR_RATE_US), c.countedAfter);
    }
}

TEST_F(RateUsTest, PlayTimeCountsInStepsOfTenSecondsAndTheRatingCountStopsWhenSettled) {
    struct Case {
        const char* what;
        int32_t done;
        int32_t forRateUs, forStats;
        int32_t forRateUsAfter, forStatsAfter;
    };
    // Three full steps of ten seconds turn 100 into 130 and 5000 into 5030. In the last case
    // INT32_MAX - 5 plus 10 would overflow, so the count has to stop at INT32_MAX and not wrap
    // round to a negative number.
    const Case cases[] = {
        {"counting", 0, 100, 5000, 130, 5030},
        {"settled", 1, 100, 5000, 100, 5030},
        {"a stored count at the top of the range stays there", 0, INT32_MAX - 5, INT32_MAX, INT32_MAX,
         INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine e;
        SetCounters(c.done, c.forRateUs, c.forStats);
        e.CreateObject("PlayTimeHandler").AddComponent<game::PlayTimeHandler>();
        // 9.9 s ends just short of the first step. The next 20.2 s bring the total to 30.1 s,
        // which passes the third step with a little room for rounding in the summed frame times.
        e.Run(9.9);
        EXPECT_EQ(Stored(PlayerPrefsHandler::SECONDS_PLAYED_FOR_STATS), c.forStats) << "nothing before 10 s";
        e.Run(20.2);
        EXPECT_EQ(Stored(PlayerPrefsHandler::SECONDS_PLAYED_FOR_RATE_US), c.forRateUsAfter);
        EXPECT_EQ(Stored(PlayerPrefsHandler::SECONDS_PLAYED_FOR_STATS), c.forStatsAfter);
        EXPECT_EQ(Stored(PlayerPrefsHandler::RATE_US_DONE), c.done);
    }
}

// The runs add up to 5 + 1 + 1 + 13.1 = 20.1 s, which makes two steps. A counter that began again
// at the second Intro would have seen only 14.1 s and stored 10; two live counters would have
// stored more than 20.
TEST_F(RateUsTest, OnePlayTimeCounterSurvivesSceneLoads) {
    engine.RegisterScene("Intro", [](engine::Engine& e) {
        e.CreateObject("PlayTimeHandler").AddComponent<game::PlayTimeHandler>();
    });
    engine.RegisterScene("Menu", [](engine::Engine& e) { e.CreateObject("MenuCanvas"); });
    SetCounters(0, 0, 0);
    engine.LoadSceneNow("Intro");
    engine.Run(5);
    engine.LoadSceneNow("Menu");
    engine.Run(1);
    engine.LoadSceneNow("Intro"); // a second copy destroys itself
    engine.Run(1);
    EXPECT_EQ(engine.FindObjectsOfType<game::PlayTimeHandler>().size(), 1u);
    engine.Run(13.1); // 20 s in all
    EXPECT_EQ(Stored(PlayerPrefsHandler::SECONDS_PLAYED_FOR_STATS), 20);
}

TEST_F(RateUsTest, PanelButtonsOpenTheLinksAndSettleThePrompt) {
    struct Case {
        const char* button;
        std::vector<std::string> opened;
        int32_t doneAfter;
    };
    const Case cases[] = {
        {"RateButton", {"market://details?id=com.dribbix.arbasketball"}, 1},
        {"FeedbackButton", {"mailto:support@dribbix.app?subject=Dribbix&body="}, 1},
        {"LaterButton", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The recorder lasts for the whole test, so without clearing it a later case would also
        // see the links of earlier ones.
        device.opened.clear();
        SetCounters(0, 2700, 0);
        auto& controller = StartMenu();
        engine::GameObject* panel = controller.likeTheApp.get();
        ASSERT_TRUE(panel && panel->activeSelf());
        ASSERT_TRUE(test_support::Tap(engine, panel->FindChild(c.button), [&] { Frames(1); }));
        EXPECT_EQ(device.opened, c.opened);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(Stored(PlayerPrefsHandler::RATE_US_DONE), c.doneAfter);
        // The cases share the fixture's engine, so the menu is taken down before the next one is
        // built. The canvas is found by name, and a leftover one would make that lookup ambiguous;
        // the extra frame lets the destruction take effect.
        engine.Destroy(&controller.gameObject());
        engine.Destroy(engine.Find("MenuCanvas"));
        Frames(1);
    }

    // Settled: play time no longer counts toward the prompt, so it never shows again.
    SetCounters(1, 0, 0);
    engine.CreateObject("PlayTimeHandler").AddComponent<game::PlayTimeHandler>();
    // Longer than the 2700 s limit, so a count that was still running would have brought the panel
    // up.
    engine.Run(3000);
    EXPECT_EQ(Stored(PlayerPrefsHandler::SECONDS_PLAYED_FOR_RATE_US), 0);
    // Allows for the last ten-second step being missed through rounding over so many frames.
    EXPECT_GE(Stored(PlayerPrefsHandler::SECONDS_PLAYED_FOR_STATS), 2990);
    EXPECT_FALSE(StartMenu().likeTheApp->activeSelf());
}

// Escaping works on UTF-8 bytes, so one letter can give two escapes: ü becomes %C3%BC. A literal
// plus sign becomes %2B, which keeps it apart from a space, written as %20.
TEST(StoreLinks, MailLinkEscapingIsFormEscapingWithSpacesAsPercent20) {
    struct Case {
        std::string text, escaped;
    };
    const Case cases[] = {
        {"Dribbix", "Dribbix"},
        {"", ""},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"Hi there + bye", "Hi%20there%20%2B%20bye"},
        {"x&y=z?#", "x%26y%3Dz%3F%23"},
        {"-._*", "-._*"},
        {"~!'()", "%7E%21%27%28%29"},
        {"100%", "100%25"},
        {"line\nbreak", "line%0Abreak"},
        {"Grüße", "Gr%C3%BC%C3%9Fe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::EscapeUrl(c.text), c.escaped) << c.text;
    EXPECT_EQ(game::SupportMailUrl(), "mailto:support@dribbix.app?subject=Dribbix&body=");
}

TEST(StoreLinks, TheStorePageIsTheRunningPlatformsStore) {
    // The platform is a process-wide static, so it is put back for later tests. The checks between
    // are EXPECTs, which do not leave the function, so the restore runs even when one fails.
    const auto saved = engine::Application::platform;
    engine::Application::platform = engine::RuntimePlatform::IPhonePlayer;
    EXPECT_EQ(game::StorePageUrl(), "itms-apps://itunes.apple.com/app/id1488888888");
    engine::Application::platform = engine::RuntimePlatform::Android;
    EXPECT_EQ(game::StorePageUrl(), "market://details?id=com.dribbix.arbasketball");
    engine::Application::platform = saved;
}
