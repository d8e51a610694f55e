// The main menu as the game builds it: the welcome message that starts the AR system, the information
// panels of the first visit, the multiplayer button that leaves the mode alone, the options window's
// share flow, the back key's quit window, and the windows that open over the menu.
#include "engine/input/Input.h"
#include "engine/ui/UiLayout.h"
#include "game/ar/ARCoreRoot.h"
#include "game/ar/ARKitRoot.h"
#include "game/services/RateUsController.h"
#include "game/ui/OptionsWindow.h"
#include "tests/menus/MenuTestGame.h"

#include <gtest/gtest.h>

namespace menus_test {
namespace {

using game::GameMode;
using game::GameStateTracker;
using H = game::PlayerPrefsHandler;

// Looks for both kinds of root, inactive ones included, so the answer is the same question on
// either platform. A root that exists but is switched off, itself or through a parent, counts as
// not active, and a missing one is simply skipped.
bool RootActive(const engine::Engine& engine) {
    auto* arcore = engine.FindObjectOfType<game::ARCoreRoot>(true);
    auto* arkit = engine.FindObjectOfType<game::ARKitRoot>(true);
    return (arcore && arcore->gameObject().activeInHierarchy()) ||
           (arkit && arkit->gameObject().activeInHierarchy());
}

TEST(MainMenu, FirstLaunchStartsNoARRootUntilTheWelcomeMessageIsClosed) {
    // The store is shared by both launches and outlives the first game. The inner block destroys
    // that game before the second one starts, so only what was written to the store carries over,
    // as after a real restart.
    auto store = std::make_shared<engine::MemoryPrefStore>();
    {
        MenuTestGame game(engine::RuntimePlatform::Android, store);
        ASSERT_TRUE(game.StartMenu());
        EXPECT_TRUE(game.Active("WelcomeMessage"));
        game.Seconds(1.0);
        EXPECT_FALSE(RootActive(game.engine));
        // Checked after a whole second, so a session that starts late without the player's doing
        // would be noticed too.
        EXPECT_EQ(game.ar.sessionsStarted(), 0);

        ASSERT_TRUE(game.Press("WelcomeCloseButton"));
        EXPECT_FALSE(game.Active("WelcomeMessage"));
        EXPECT_EQ(game.StoredInt(H::WELCOME_MESSAGE_SHOWN), 1);
        // The root is active as soon as the button is pressed, while the session is only counted
        // after two more frames.
        EXPECT_TRUE(RootActive(game.engine));
        game.Frames(2);
        EXPECT_EQ(game.ar.sessionsStarted(), 1);
    }
    // The next launch: no welcome message, and the root runs as soon as the menu is up.
    MenuTestGame again(engine::RuntimePlatform::Android, store);
    ASSERT_TRUE(again.StartMenu());
    EXPECT_FALSE(again.Active("WelcomeMessage"));
    EXPECT_TRUE(RootActive(again.engine));
}

TEST(MainMenu, TheLogoOnTopMovesDownByTheNotch) {
    std::vector<float> logoTops;
    for (float notch : {0.0f, 96.0f}) {
        MenuTestGame game;
        // Set before the menu starts, so that the very first layout already has to respect the
        // notch.
        game.engine.screen().safeArea.y = notch;
        ASSERT_TRUE(game.StartMenu());
        engine::GameObject* logo = game.engine.Find("Logo");
        ASSERT_NE(logo, nullptr);
        const auto box = logo->GetComponent<engine::RectBox>()->ScreenRect();
        // The screen rectangle is measured from the bottom, so the top edge is y plus height and
        // moving down makes it smaller. A logo whose top is at 2200 without a notch must have it
        // at 2104 with one of 96.
        logoTops.push_back(box.y + box.height);
    }
    EXPECT_FLOAT_EQ(logoTops[0] - logoTops[1], 96.0f);
}

TEST(MainMenu, InformationPanelsShowOnlyOnTheFirstVisit) {
    // Each row is one way from the main buttons through an information panel to its target window,
    // together with the stored flag that keeps the panel from showing again.
    struct Case {
        const char* button;
        const char* info;
        const char* infoClose;
        const char* target;
        std::u16string_view flag;
    };
    const Case cases[] = {
        {"AdventureButton", "SingleplayerInfo", "SingleInfoCloseButton", "SceneListWindow",
         H::SINGLE_INFO_SHOWN},
        {"MultiplayerButton", "MultiplayerInfo", "MultiInfoCloseButton", "MultiplayerMenu",
         H::MULTI_INFO_SHOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MenuTestGame game;
        ASSERT_TRUE(game.StartMenu());
        ASSERT_TRUE(game.Press("WelcomeCloseButton"));

        ASSERT_TRUE(game.Press(c.button));
        EXPECT_TRUE(game.Active(c.info));
        EXPECT_FALSE(game.Active(c.target));
        EXPECT_FALSE(game.Active("MainButtons"));
        // The flag is already stored while the panel is still open. A player who quits without
        // closing it has therefore had the first visit.
        EXPECT_EQ(game.StoredInt(c.flag), 1);
        ASSERT_TRUE(game.Press(c.infoClose));
        EXPECT_FALSE(game.Active(c.info));
        EXPECT_TRUE(game.Active(c.target));

        // Back on the main panel, the button goes straight on.
        game.engine.Find(c.target)->SetActive(false);
        // The main buttons were hidden when the information panel opened, so the search has to
        // include inactive objects. The test goes back by hand, because only the second press of
        // the button matters here.
        game.engine.Find("MainButtons", true)->SetActive(true);
        ASSERT_TRUE(game.Press(c.button));
        EXPECT_FALSE(game.Active(c.info));
        EXPECT_TRUE(game.Active(c.target));
    }
}

TEST(MainMenu, TheMultiplayerButtonLeavesTheModeAlone) {
    MenuTestGame game;
    ASSERT_TRUE(game.StartMenu());
    ASSERT_TRUE(game.Press("WelcomeCloseButton"));
    // Two modes are tried, because a button that always set one particular mode would go unnoticed
    // if the game were already in it.
    for (GameMode mode : {GameMode::FreeStyle, GameMode::Adventure}) {
        GameStateTracker::gameMode = mode;
        ASSERT_TRUE(game.Press("MultiplayerButton"));
        EXPECT_EQ(GameStateTracker::gameMode, mode);
        // The first visit explains multiplayer first; back to the main buttons for the next mode.
        if (game.Active("MultiplayerInfo")) {
            ASSERT_TRUE(game.Press("MultiInfoCloseButton"));
        }
        // On the second pass the information flag is already stored, so the menu opens directly
        // and only this button is needed to get back.
        ASSERT_TRUE(game.Press("MultiplayerBackButton"));
    }
}

TEST(MainMenu, TheHostAndJoinButtonsChooseTheMultiplayerModes) {
    // Every case starts a fresh game, so the multiplayer information always comes up and its close
    // button can be pressed without asking first.
    for (const auto& [button, mode] :
         {std::pair{"HostButton", GameMode::Server}, std::pair{"JoinButton", GameMode::Client}}) {
        SCOPED_TRACE(button);
        MenuTestGame game;
        ASSERT_TRUE(game.StartMenu());
        ASSERT_TRUE(game.Press("WelcomeCloseButton"));
        ASSERT_TRUE(game.Press("MultiplayerButton"));
        ASSERT_TRUE(game.Press("MultiInfoCloseButton"));
        ASSERT_TRUE(game.Press(button));
        EXPECT_EQ(GameStateTracker::gameMode, mode);
    }
}

// A tap whose release opens a system window that takes the focus before the next frame.
testing::AssertionResult TapLosingFocus(MenuTestGame& game, const std::string& name) {
    // Tap() calls the lambda whenever it wants a frame to pass. The second call comes after the
    // release, and the focus is lost before that frame runs, so the options window never sees a
    // frame with the focus still there after the tap.
    int frames = 0;
    return test_support::Tap(game.engine, game.engine.Find(name), [&] {
        if (++frames == 2) game.device.focusChanged.Emit(false);
        game.Frames(1);
    });
}

TEST(MainMenu, ShareWaitsForTheFocusAndRunsOnceAtATime) {
    struct Case {
        engine::RuntimePlatform platform;
        size_t requests; // a development preview has no send request
    };
    for (const Case c :
         {Case{engine::RuntimePlatform::Android, 1}, Case{engine::RuntimePlatform::IPhonePlayer, 0}}) {
        SCOPED_TRACE(c.requests);
        MenuTestGame game(c.platform);
        ASSERT_TRUE(game.StartMenu());
        ASSERT_TRUE(game.Press("WelcomeCloseButton"));
        ASSERT_TRUE(game.Press("OptionsButton"));
        auto* options = game.engine.FindObjectOfType<game::OptionsWindow>();
        ASSERT_NE(options, nullptr);

        // The system's chooser takes the focus as it opens; a second tap meanwhile does nothing.
        ASSERT_TRUE(TapLosingFocus(game, "ShareButton"));
        // The press itself must succeed, as the button can still be tapped. That it has no effect
        // is shown by the number of requests, which stays at 1 on Android instead of going to 2.
        ASSERT_TRUE(game.Press("ShareButton"));
        game.Seconds(1.0);
        // A second has gone by and the share is still in progress: only the returning focus ends
        // it, not time.
        EXPECT_TRUE(options->isProcessing);
        ASSERT_EQ(game.device.requests.size(), c.requests);
        // Without a request there is no first element to read, so the details are checked on
        // Android alone.
        if (c.requests) {
            EXPECT_EQ(game.device.requests[0].type, "text/plain");
            EXPECT_EQ(game.device.requests[0].subject, "Dribbix");
            EXPECT_EQ(game.device.requests[0].chooserTitle, "Share your high score");
            // rfind with position 0 tests for a prefix: it returns 0 only if the text begins with
            // the store link, and whatever follows the link is left open.
            EXPECT_EQ(game.device.requests[0].text.rfind("market://details?id=", 0), 0u);
        }
        game.device.focusChanged.Emit(true);
        game.Frames(2);
        EXPECT_FALSE(options->isProcessing);
    }
}

TEST(MainMenu, ClosingTheOptionsDuringAShareLetsTheNextShareStart) {
    MenuTestGame game;
    ASSERT_TRUE(game.StartMenu());
    ASSERT_TRUE(game.Press("WelcomeCloseButton"));
    ASSERT_TRUE(game.Press("OptionsButton"));
    ASSERT_TRUE(TapLosingFocus(game, "ShareButton"));
    game.Frames(2);
    // Closes the window while the share is still waiting, so the focus that returns next finds it
    // closed. The share must be given up on closing, or the reopened window would still count as
    // busy.
    ASSERT_TRUE(game.Press("OptionsCloseButton"));
    game.device.focusChanged.Emit(true);
    ASSERT_TRUE(game.Press("OptionsButton"));
    ASSERT_TRUE(game.Press("ShareButton"));
    // One request from before the window was closed and one from after. If the first share were
    // still held to be in progress, the count would stay at 1.
    EXPECT_EQ(game.device.requests.size(), 2u);
}

TEST(MainMenu, TheBackKeyShowsTheQuitWindowOnAndroidOnly) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        const bool android = platform == engine::RuntimePlatform::Android;
        SCOPED_TRACE(android ? "Android" : "iPhone");
        MenuTestGame game(platform);
        ASSERT_TRUE(game.StartMenu());
        auto& input = game.engine.System<engine::Input>();
        // The key goes down and up in separate frames, so the game sees one complete press and no
        // key is left held.
        input.QueueKeyDown(engine::Key::Back);
        game.Frames(1);
        input.QueueKeyUp(engine::Key::Back);
        game.Frames(1);
        EXPECT_EQ(game.Active("QuitWindow"), android);
        if (android) {
            ASSERT_TRUE(game.Press("QuitNoButton"));
            EXPECT_FALSE(game.Active("QuitWindow"));
        }
    }
}

TEST(MainMenu, TheBackKeyOnTheLeaderboardGoesBackToTheMenu) {
    MenuTestGame game;
    ASSERT_TRUE(game.StartMenu());
    ASSERT_TRUE(game.Press("WelcomeCloseButton"));
    game.engine.LoadScene(game::SceneNames::LEADERBOARD);
    // LoadScene() does not have to switch at once, so the test waits until the leaderboard is the
    // active scene. A back key sent earlier could still reach the menu and open its quit window.
    ASSERT_TRUE(game.engine.RunUntil(
        [&] { return game.engine.activeSceneName() == game::SceneNames::LEADERBOARD; }, 120));
    game.engine.System<engine::Input>().QueueKeyDown(engine::Key::Back);
    ASSERT_TRUE(
        game.engine.RunUntil([&] { return game.engine.activeSceneName() == game::SceneNames::MENU; }, 120));
}

TEST(MainMenu, TheSizeWindowShowsTheChosenSizeStartingWithTheDefault) {
    MenuTestGame game;
    ASSERT_TRUE(game.StartMenu());
    ASSERT_TRUE(game.Press("WelcomeCloseButton"));
    ASSERT_TRUE(game.Press("FreeStyleButton"));
    // Collects every selected button instead of looking for the expected one, so two sizes marked
    // at the same time, or none at all, fail the comparison.
    auto selected = [&] {
        std::vector<std::string> names;
        for (const char* name : {"TableSizeButton", "FloorSizeButton", "OutdoorSizeButton"})
            if (game.engine.Find(name)->GetComponent<engine::WidgetLook>()->selected) names.push_back(name);
        return names;
    };
    EXPECT_EQ(selected(), std::vector<std::string>{"OutdoorSizeButton"});
    ASSERT_TRUE(game.Press("TableSizeButton"));
    EXPECT_EQ(selected(), std::vector<std::string>{"TableSizeButton"});
}

TEST(MainMenu, WindowsOpenedOverTheMenuLieOnTopAreSolidAndTakeTheTapsInTheirBox) {
    // The welcome message needs no step to open, since it comes up by itself on the first launch.
    // The other three need it closed first, as it would lie over the menu.
    struct Case {
        const char* window;
        std::vector<const char*> open; // buttons tapped to open it; none: the back key
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {"WelcomeMessage", {}, {"WelcomeCloseButton"}},
        {"OptionsWindow",
         {"WelcomeCloseButton", "OptionsButton"},
         {"RateButton", "ShareButton", "ContactButton", "OptionsCloseButton"}},
        {"QuitWindow", {"WelcomeCloseButton"}, {"QuitYesButton", "QuitNoButton"}},
        {"RateUsPanel", {"WelcomeCloseButton"}, {"RateButton", "FeedbackButton", "LaterButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        MenuTestGame game;
        ASSERT_TRUE(game.StartMenu());
        for (const char* button : c.open)
            ASSERT_TRUE(game.Press(button));
        if (std::string(c.window) == "RateUsPanel") {
            // Played long enough for the rating prompt, which shows when the menu starts again.
            game::PlayerPrefsHandler::SetInt_Encyrpted(game::PlayerPrefsHandler::SECONDS_PLAYED_FOR_RATE_US,
                                                       game::RateUsController::RATE_US_SECONDS);
            // The stored time is exactly the limit, so this also shows that reaching it is enough
            // and it need not be exceeded.
            game.engine.LoadScene(game::SceneNames::MENU);
            game.Frames(3);
        }
        if (std::string(c.window) == "QuitWindow") {
            game.engine.System<engine::Input>().QueueKeyDown(engine::Key::Back);
            game.Frames(1);
        }
        engine::GameObject* window = game.engine.Find(c.window);
        ASSERT_NE(window, nullptr);
        for (const char* button : c.buttons) {
            std::string why;
            // Asks for a reachable point only and presses nothing, so the window stays open for
            // the checks that follow.
            EXPECT_TRUE(engine::TapPoint(game.engine, *game.engine.Find(button), why)) << why;
        }
        EXPECT_EQ(window->GetComponent<engine::Image>()->color.a, 1.0f);
        // Between its buttons a press stays in the window: nothing of the menu beneath reacts.
        const auto elements = engine::CollectUiElements(game.engine);
        const auto& box = engine::FindElement(elements, window)->rect;
        // Samples a column two pixels inside the left edge, one point every 12 pixels from the
        // bottom up. That close to the edge the points are meant to meet the window itself rather
        // than one of its buttons.
        for (float y = box.y + 2; y < box.y + box.height; y += 12) {
            const engine::GameObject* hit = engine::HitTest(elements, {box.x + 2, y});
            const engine::GameObject* up = hit;
            // Climbs from the element that was hit towards the root. It stops at the window if the
            // hit was the window or something inside it, and at null if the hit belongs to the
            // menu beneath.
            while (up && up != window)
                up = up->parent();
            EXPECT_TRUE(!hit || up == window) << hit->name() << " takes a press at y " << y;
        }
        // A dialog: dimmed behind, with a title, and beside it too the menu takes no tap.
        EXPECT_TRUE(window->GetComponent<engine::WidgetLook>()->modal);
        EXPECT_NE(window->FindChild("Title"), nullptr);
        for (const char* below : {"AdventureButton", "OptionsButton"}) {
            // The list of steps is empty only for the welcome message, so this part is skipped
            // there. A button that is not found at all cannot take a tap either.
            if (const engine::GameObject* button = game.engine.Find(below); button && !c.open.empty()) {
                std::string why;
                EXPECT_FALSE(engine::TapPoint(game.engine, *button, why)) << below << " takes a tap";
            }
        }
        // Nor does the back key stack the quit window on a window opened over the menu.
        if (std::string(c.window) == "OptionsWindow" || std::string(c.window) == "RateUsPanel") {
            // The quit window is left out of this check, because the key has just opened it and it
            // would be found active.
            auto& input = game.engine.System<engine::Input>();
            input.QueueKeyDown(engine::Key::Back);
            game.Frames(1);
            input.QueueKeyUp(engine::Key::Back);
            game.Frames(1);
            EXPECT_FALSE(game.Active("QuitWindow"));
        }
    }
}

TEST(MainMenu, RateShareAndContactSayWhatHappenedInAToast) {
    struct Case {
        // The toasts are listed in the order they must appear. When the system does not take a
        // link, the message that it is being opened still comes first and the failure follows as a
        // second one. Sharing shows a single toast either way.
        const char* button;
        bool systemTakesIt;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"RateButton", true, {"Opening the store page..."}},
        {"RateButton",
         false,
         {"Opening the store page...", "No web browser is set up to open the store page."}},
        {"ContactButton", true, {"Opening a new e-mail..."}},
        {"ContactButton",
         false,
         {"Opening a new e-mail...", "No mail program is set up to write the e-mail."}},
        {"ShareButton", true, {"Choose where to share Dribbix."}},
        {"ShareButton", false, {"Nothing on this device can share Dribbix."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.systemTakesIt ? " taken" : " not taken"));
        MenuTestGame game;
        // Links serve the rate and contact buttons, send requests the share button. Both are
        // switched together, so a case need not say which of them its button uses.
        game.device.linksOpen = game.device.sendsReceived = c.systemTakesIt;
        ASSERT_TRUE(game.StartMenu());
        ASSERT_TRUE(game.Press("WelcomeCloseButton"));
        ASSERT_TRUE(game.Press("OptionsButton"));
        ASSERT_TRUE(game.Press(c.button));
        // Compares the whole list, so an extra, missing or reordered toast fails as well as a
        // wrong text.
        EXPECT_EQ(game.device.toasts, c.toasts);
    }
}

} // namespace
} // namespace menus_test
