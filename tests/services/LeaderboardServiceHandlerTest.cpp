/*
 * Tests the game's leaderboard component and its static submit calls against a scripted platform
 * service, and once against the desktop one. Requests are queued in the fake and answered only
 * when a test calls Answer, so the state before and after the platform's reply can be told apart.
 * The player name travels from the sign-in answer into the preference store, which the tests read
 * back. The engine, the fake and the store are shared by all cases inside one test, so loops reset
 * what they change.
 */
#include "game/services/LeaderboardServiceHandler.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/TextEncoding.h"
#include "engine/ui/Widgets.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/SceneNames.h"
#include "game/scenes/GameScenes.h"
#include "platform/desktop/leaderboard/DesktopLeaderboardService.h"
#include "tests/services/EngagementFixture.h"

#include <gtest/gtest.h>

using game::LeaderboardServiceHandler;
using game::PlayerPrefsHandler;

namespace {

// A platform leaderboard whose sign-in answer the test chooses; it records what the game asked for.
struct ScriptedLeaderboards : platform::LeaderboardService {
    bool signInSucceeds = true;
    std::string reportedName = "alice";
    bool signedIn = false;
    int authentications = 0;
    int screensShown = 0;
    std::vector<std::pair<std::string, int64_t>> reports;
    // Callbacks wait here instead of running inside the request, which imitates a platform that
    // replies later.
    std::vector<std::function<void()>> pending;

    void Authenticate(std::function<void(bool)> done) override {
        ++authentications;
        // The signed-in state changes when the answer is given, not when sign-in is asked for, so
        // code that reads it too early sees the old value.
        pending.push_back([this, done] {
            signedIn = signInSucceeds;
            done(signInSucceeds);
        });
    }
    bool IsAuthenticated() const override { return signedIn; }
    // A signed-out platform reports an empty name whatever reportedName holds. That is why the
    // failed sign-in as "bob" ends with an empty stored name.
    std::string LocalUserName() const override { return signedIn ? reportedName : std::string(); }
    void ReportScore(int64_t score, const std::string& id, std::function<void(bool)> done) override {
        reports.emplace_back(id, score);
        // The result is the state at the time of the answer, not at the time of the report. A test
        // may therefore change signedIn between the two.
        pending.push_back([this, done] { done(signedIn); });
    }
    void ShowLeaderboards() override { ++screensShown; }
    void LoadTopEntries(const std::string&, int,
                        std::function<void(std::vector<platform::LeaderboardEntry>)>) override {}
    // The list is emptied before the callbacks run. A callback that makes a new request adds it to
    // the fresh list, where it waits for the next Answer, and the loop's own vector is not changed
    // under it.
    void Answer() {
        for (auto& p : std::exchange(pending, {}))
            p();
    }
};

std::string StoredName() {
    return engine::Utf8FromUtf16Lossy(PlayerPrefsHandler::GetString_Encyrpted(PlayerPrefsHandler::USER_NAME));
}

} // namespace

class LeaderboardServiceHandlerTest : public EngagementFixture {
protected:
    // The service is in place before any component is created. "Player" is stored as a known old
    // name, so a test can see both that it was replaced and when.
    LeaderboardServiceHandlerTest() {
        engine.ProvideService<platform::LeaderboardService>(&leaderboards);
        PlayerPrefsHandler::SetString_Encyrpted(PlayerPrefsHandler::USER_NAME, u"Player");
    }
    // The running platform is a global that some tests overwrite. Restoring it here keeps later
    // tests from inheriting it, even if an assertion ended the test early.
    ~LeaderboardServiceHandlerTest() override { engine::Application::platform = savedPlatform; }

    // Adds the component and steps one frame so that its start code runs and asks for sign-in. The
    // answer is still pending on return, and the caller decides when to give it.
    LeaderboardServiceHandler& StartHandler() {
        auto& handler =
            engine.CreateObject("LeaderboardServiceHandler").AddComponent<LeaderboardServiceHandler>();
        Frames(1);
        return handler;
    }

    ScriptedLeaderboards leaderboards;
    engine::RuntimePlatform savedPlatform = engine::Application::platform;
};

TEST_F(LeaderboardServiceHandlerTest, SignInAtStartStoresWhateverNameThePlatformReports) {
    struct Case {
        bool succeeds;
        const char* name;
        const char* stored;
    };
    // A failed sign-in still overwrites the name: empty, so multiplayer falls back to the device name.
    const Case cases[] = {
        {true, "alice", "alice"}, {true, "Zoë \"%&\" O'Neil", "Zoë \"%&\" O'Neil"}, {false, "bob", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fake, and the first case leaves it signed in. Without this reset the
        // later ones would not begin signed out.
        leaderboards.signedIn = false;
        leaderboards.signInSucceeds = c.succeeds;
        leaderboards.reportedName = c.name;
        PlayerPrefsHandler::SetString_Encyrpted(PlayerPrefsHandler::USER_NAME, u"Player");
        engine::LogCapture log;
        StartHandler();
        EXPECT_EQ(StoredName(), "Player") << "stored only when the platform answers";
        leaderboards.Answer();
        EXPECT_EQ(StoredName(), c.stored);
        EXPECT_TRUE(
            log.Contains("Default player name changed from \"Player\" to \"" + std::string(c.stored) + "\""));
    }
}

// Signing in again under the stored name leaves the store alone: nothing to write, so nothing to sync.
TEST_F(LeaderboardServiceHandlerTest, SignInUnderTheStoredNameWritesNothing) {
    // Counts both ways a value can enter the store, single and batched, so the test does not
    // depend on which of them the preference handler uses.
    struct CountingStore : engine::MemoryPrefStore {
        int writes = 0;
        bool SetString(std::u16string_view key, std::u16string_view value) override {
            ++writes;
            return MemoryPrefStore::SetString(key, value);
        }
        bool WriteBatch(const engine::PrefEntries& entries) override {
            ++writes;
            return MemoryPrefStore::WriteBatch(entries);
        }
    };
    auto counting = std::make_shared<CountingStore>();
    // Takes the place of the fixture's store, so the name written next is counted as the one
    // expected write. The fixture's destructor clears the active store at the end.
    engine::PlayerPrefs::SetStore(counting);
    PlayerPrefsHandler::SetString_Encyrpted(PlayerPrefsHandler::USER_NAME, u"alice");
    leaderboards.reportedName = "alice";
    engine::LogCapture log;
    StartHandler();
    leaderboards.Answer();
    EXPECT_EQ(counting->writes, 1) << "only the name stored before the start";
    EXPECT_EQ(StoredName(), "alice");
    EXPECT_TRUE(log.Contains("Default player name changed from \"alice\" to \"alice\""));
}

// Both kinds of score are submitted under both mobile platforms, and the board id that reaches the
// service is compared with the constant for that pair. No handler component is created, since the
// submit calls are static and need only the engine.
TEST_F(LeaderboardServiceHandlerTest, ScoresGoToTheRunningPlatformsBoardsAndTheAnswerIsLogged) {
    struct Case {
        engine::RuntimePlatform platform;
        bool xp;
        const char* board;
    };
    const Case cases[] = {
        {engine::RuntimePlatform::Android, true, LeaderboardServiceHandler::leaderboard_xp_android},
        {engine::RuntimePlatform::IPhonePlayer, true, LeaderboardServiceHandler::leaderboard_xp_ios},
        {engine::RuntimePlatform::Android, false, LeaderboardServiceHandler::leaderboard_highscore_android},
        {engine::RuntimePlatform::IPhonePlayer, false, LeaderboardServiceHandler::leaderboard_highscore_ios},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        engine::Application::platform = c.platform;
        if (c.xp)
            LeaderboardServiceHandler::SubmitXpPoints(engine, 12345);
        else
            LeaderboardServiceHandler::SubmitHighScore(engine, 12345);
        EXPECT_EQ(leaderboards.reports.back(), (std::pair<std::string, int64_t>{c.board, 12345}));
    }
    // Signed out, the report is still made; the platform's refusal is only logged.
    leaderboards.Answer();
    // The four reports from the loop were still queued, and the fake is signed out, so this one
    // Answer refuses all four.
    EXPECT_EQ(log.Count("Submit Score result: False"), 4);
    // The flag is set directly, without a sign-in request, because only the answer to the next
    // report matters here.
    leaderboards.signedIn = true;
    LeaderboardServiceHandler::SubmitXpPoints(engine, 1);
    leaderboards.Answer();
    EXPECT_TRUE(log.Contains("Submit Score result: True"));
}

// Clicks the real menu button in three sign-in states and counts the requests. A signed-in player
// gets the board at once, a signed-out one is asked to sign in, and only a successful answer opens
// the board.
TEST_F(LeaderboardServiceHandlerTest, TheLeaderboardButtonSignsInFirstAndShowsOnlyOnSuccess) {
    struct Case {
        const char* what;
        bool signedIn;
        bool signInSucceeds;
        int authentications;
        int shown;
        const char* logged;
    };
    const Case cases[] = {
        {"signed in", true, true, 0, 1, nullptr},
        {"signed out, sign-in succeeds", false, true, 1, 1, "Signin result: True"},
        {"signed out, sign-in fails", false, false, 1, 0, "Signin result: False"},
    };
    // The menu's leaderboard button, as a player finds it after the first start.
    PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::WELCOME_MESSAGE_SHOWN, 1);
    game::RegisterGameScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow(game::SceneNames::MENU));
    Frames(2);
    engine::GameObject* button = engine.Find("LeaderboardButton");
    ASSERT_NE(button, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading the menu or an earlier case may have left requests and counts behind. Clearing
        // them means the numbers below come from this one click.
        leaderboards.pending.clear();
        leaderboards.authentications = 0;
        leaderboards.screensShown = 0;
        leaderboards.signedIn = c.signedIn;
        leaderboards.signInSucceeds = c.signInSucceeds;
        engine::LogCapture log;
        ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
        // When the player is already signed in there may be nothing to answer, and the call does
        // no harm. In the other two cases the board may open only after this reply.
        leaderboards.Answer();
        EXPECT_EQ(leaderboards.authentications, c.authentications);
        EXPECT_EQ(leaderboards.screensShown, c.shown);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

TEST_F(LeaderboardServiceHandlerTest, WithTheDesktopServiceScoresReachTheLocalBoards) {
    platform::DesktopLeaderboardService desktop(folder.path, "alice");
    // Provided after the fixture's fake for the same interface, so the desktop service is the one
    // the handler and the submit calls find from here on.
    engine.ProvideService<platform::LeaderboardService>(&desktop);
    engine::Application::platform = engine::RuntimePlatform::Android;
    StartHandler();
    // The desktop service answers on a tick, so the name is stored only after this call.
    desktop.Tick(0);
    EXPECT_EQ(StoredName(), "alice");
    LeaderboardServiceHandler::SubmitXpPoints(engine, 12345);
    // The lower score must not replace the better one: the board keeps a single row with 12345,
    // while the history holds both reports.
    LeaderboardServiceHandler::SubmitXpPoints(engine, 500);
    desktop.Tick(0); // reports are stored when the frame that made them ends, at the latest at the next tick
    auto top = desktop.TopEntries(LeaderboardServiceHandler::leaderboard_xp_android, 5);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, 12345);
    EXPECT_EQ(desktop.History(LeaderboardServiceHandler::leaderboard_xp_android, "alice").size(), 2u);
}

// Does without the fixture, so the engine has no leaderboard service at all. The component's
// start, a submit and the button's action must each return quietly, and together they may log the
// missing service at most once.
TEST(LeaderboardServiceHandlerWithoutService, EverythingIsSkipped) {
    engine::Engine e;
    engine::LogCapture log;
    auto& handler = e.CreateObject("LeaderboardServiceHandler").AddComponent<LeaderboardServiceHandler>();
    e.Step(1.0f / 60.0f);
    LeaderboardServiceHandler::SubmitXpPoints(e, 10);
    handler.SignAndShowLeaderboards();
    EXPECT_LE(log.Count("No leaderboard service"), 1);
}
