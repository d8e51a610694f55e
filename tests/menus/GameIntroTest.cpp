// The play scene's intro as the game builds it: the panels each mode passes through, from the surface
// search to the play panel, and the host's screenshot behind the hosting panels.
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "game/ar/ModelPlacer.h"
#include "game/hoop/Hoop.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/FreeStyleGamePlayController.h"
#include "game/modes/GameIntroController.h"
#include "game/modes/LevelDeterminer.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/services/LevelCompleteCustomEvents.h"
#include "game/shot/BasketBall.h"
#include "game/shot/Player.h"
#include "game/ui/BallSelectionPanelController.h"
#include "tests/ar/ARTestPoses.h"
#include "tests/menus/MenuTestGame.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace menus_test {
namespace {

using game::GameMode;
using game::GameState;
using game::GameStateTracker;
using Ball = game::BallSelectionPanelController;

// A mask with a single bit set, compared as a whole: a camera that draws even one more layer does
// not match it.
constexpr uint32_t DRAWS_NOTHING = 1u << Ball::NOTHING_LAYER;

/// The play scene entered from the menu in a mode, the phone looking at the room's wall (no surface to
/// find there) until the test turns it to the table.
struct PlayScene {
    // Owns the engine and everything in it, so the intro pointer below is valid only as long as
    // this member and its loaded scene are.
    MenuTestGame game;
    game::GameIntroController* intro = nullptr;

    // Goes through the real menu first, then overwrites mode and size after LoadLevel_Classic(),
    // so whatever that call leaves in them does not matter. The phone is turned to the wall before
    // the scene loads, otherwise the search could find the table in its first frames. A
    // constructor cannot use the ASSERT macros, hence EXPECT here and the null checks on intro in
    // the tests.
    explicit PlayScene(GameMode mode) {
        EXPECT_TRUE(game.StartMenu());
        EXPECT_TRUE(game.Press("WelcomeCloseButton"));
        game.engine.FindObjectOfType<game::LevelDeterminer>()->LoadLevel_Classic();
        GameStateTracker::gameMode = mode;
        GameStateTracker::sceneSize = game::SceneSizes::Table;
        LookAtTheWall();
        game.engine.LoadScene(game::SceneNames::LEVEL_CLASSIC);
        game.Frames(2);
        intro = game.engine.FindObjectOfType<game::GameIntroController>();
    }
    // Both poses share the same standpoint and differ only in the point looked at, so going from
    // wall to table turns the phone without moving it.
    void LookAtTheWall() { game.ar.SetDevicePose(LookingAt({0.0f, 1.3f, -0.9f}, {0.0f, 1.5f, 3.0f})); }
    void LookAtTheTable() { game.ar.SetDevicePose(LookingAt({0.0f, 1.3f, -0.9f}, {0.0f, 0.6f, 0.2f})); }
    // Asks for the active camera on every call instead of keeping a pointer, so the mask read is
    // that of whichever AR camera is active at that moment.
    uint32_t ArCameraMask() { return Ball::ActiveArCamera(game.engine)->cullingMask; }
};

TEST(GameIntro, SinglePlayerGoesFromTheSearchToThePlayPanelOnlyOnceAHoopStandsAndABallIsChosen) {
    // Both modes run the same steps and differ only in the panel that must appear at the end. The
    // other mode's panel is named too, so that showing both would fail.
    struct Case {
        GameMode mode;
        const char* playPanel;
        const char* otherPanel;
    };
    const Case cases[] = {
        {GameMode::Adventure, game::ADVENTURE_GAME_PLAY_PANEL, game::FREE_STYLE_GAME_PLAY_PANEL},
        {GameMode::FreeStyle, game::FREE_STYLE_GAME_PLAY_PANEL, game::ADVENTURE_GAME_PLAY_PANEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playPanel);
        PlayScene scene(c.mode);
        MenuTestGame& game = scene.game;
        ASSERT_NE(scene.intro, nullptr);
        // A full second facing the wall shows that the search does not end by itself just because
        // time passes.
        game.Seconds(1.0);
        EXPECT_TRUE(game.Active("SearchSurfacePanel"));
        EXPECT_EQ(GameStateTracker::gameState, GameState::SearchingPlane);

        scene.LookAtTheTable();
        // The limit bounds the wait: a search that never finds the table fails the test instead of
        // hanging it.
        ASSERT_TRUE(game.engine.RunUntil([&] { return game.Active("PlacingPanel"); }, 300));
        EXPECT_FALSE(game.Active("SearchSurfacePanel"));
        EXPECT_EQ(GameStateTracker::gameState, GameState::PlacingModel);
        // Finding a surface is not enough. The ball selection has to stay away until the player
        // confirms the placement, however long that takes.
        game.Seconds(1.0);
        EXPECT_FALSE(game.Active(game::BALL_SELECTION_PANEL));

        ASSERT_TRUE(game.Press("ConfirmButton"));
        EXPECT_TRUE(game.Active(game::BALL_SELECTION_PANEL));
        // While the ball is being chosen the AR camera draws nothing of the room; the last check
        // of this loop expects all layers back once the choice is made.
        EXPECT_EQ(scene.ArCameraMask(), DRAWS_NOTHING);
        game.Seconds(1.0);
        EXPECT_FALSE(game.Active(c.playPanel)) << "shown before a ball was chosen";

        ASSERT_TRUE(game.Press("SelectButton"));
        game.Frames(2);
        EXPECT_TRUE(game.Active(c.playPanel));
        EXPECT_FALSE(game.Active(c.otherPanel));
        EXPECT_FALSE(game.Active("PlacingPanel"));
        EXPECT_FALSE(game.Active(game::BALL_SELECTION_PANEL));
        EXPECT_TRUE(scene.intro->isModelPlacementComplete);
        EXPECT_EQ(scene.ArCameraMask(), engine::Camera::ALL_LAYERS);
    }
}

/// The hoop placed, the first ball chosen and the one-time panels closed: the round is on screen.
void PlaceAndChooseTheBall(PlayScene& scene) {
    // A failed ASSERT only leaves this function, not the test that called it. Callers therefore
    // wrap it in ASSERT_NO_FATAL_FAILURE, or they would carry on with a half-built round.
    MenuTestGame& game = scene.game;
    scene.LookAtTheTable();
    ASSERT_TRUE(game.engine.RunUntil([&] { return game.Active("PlacingPanel"); }, 300));
    ASSERT_TRUE(game.Press("ConfirmButton"));
    ASSERT_TRUE(game.Press("SelectButton"));
    game.Frames(2);
    // The loop covers both modes, so the helper need not know which one it runs in; a panel that
    // is not open is skipped. The two panels use the same button name, so PressIn says which
    // panel's button is meant.
    for (const char* info : {"AdventureIntroPanel", "FreeStyleIntroPanel"}) {
        if (game.Active(info)) {
            ASSERT_TRUE(game.PressIn(info, "OkButton"));
        }
    }
}

/// Places the hoop again after an AR reset.
void PlaceAgain(PlayScene& scene) {
    // Relies on the phone still looking at the table since PlaceAndChooseTheBall(). It presses no
    // SelectButton, because the ball chosen before the reset is kept and the selection does not
    // open again.
    MenuTestGame& game = scene.game;
    ASSERT_TRUE(game.engine.RunUntil([&] { return game.Active("PlacingPanel"); }, 600));
    ASSERT_TRUE(game.Press("ConfirmButton"));
    game.Frames(2);
}

TEST(GameIntro, AfterAnARResetTheRoundWaitsWhileTheHoopIsPlacedAgainAndThenGoesOn) {
    PlayScene scene(GameMode::Adventure);
    MenuTestGame& game = scene.game;
    ASSERT_NO_FATAL_FAILURE(PlaceAndChooseTheBall(scene));
    auto* round = game.engine.FindObjectOfType<game::AdventureGamePlayController>();
    auto* thrower = game.engine.FindObjectOfType<game::Player>();
    ASSERT_TRUE(round && thrower);
    // The countdown runs, then the clock.
    ASSERT_TRUE(game.engine.RunUntil(
        [&] {
            // All three conditions matter: the clock has time on it, the thrower is released and
            // the countdown panel is gone. Only then is the round really being played when the
            // reset comes.
            return round->timeLeft > 0 && !thrower->isPaused &&
                   !game.Active(game::AdventureGamePlayController::COUNT_DOWN_TIMER_PANEL);
        },
        600));
    game.Seconds(2.0);
    const auto* oldHoop = game.engine.FindObjectOfType<game::Hoop>();
    ASSERT_NE(oldHoop, nullptr);
    // A Ref turns false once its object is destroyed, which a raw pointer could not tell. After
    // the reload only this Ref may be asked about the old hoop; oldHoop itself must not be
    // dereferenced any more.
    const engine::Ref<const engine::GameObject> old(&oldHoop->gameObject());

    ASSERT_TRUE(game.PressIn(game::ADVENTURE_GAME_PLAY_PANEL, "ReloadButton"));
    EXPECT_TRUE(game.Active("SearchSurfacePanel"));
    EXPECT_TRUE(thrower->isPaused);
    EXPECT_FALSE(old);
    // The clock is read right after the reset and again two seconds later. The comparison is
    // exact, since a paused round must not lose even one frame's worth of time.
    const float waitingAt = round->timeLeft;
    game.Seconds(2.0);
    EXPECT_EQ(round->timeLeft, waitingAt);

    ASSERT_NO_FATAL_FAILURE(PlaceAgain(scene));
    EXPECT_FALSE(game.Active("PlacingPanel"));
    EXPECT_FALSE(game.Active(game::BALL_SELECTION_PANEL)) << "the ball was chosen before";
    EXPECT_FALSE(thrower->isPaused);
    EXPECT_EQ(game.engine.FindObjectsOfType<game::Hoop>().size(), 1u);
    game.Seconds(1.0);
    // The clock goes on from where it stopped instead of starting over: with 50 left at the reset,
    // about 49 are left one second after placing. The tolerance leaves room for the two frames
    // PlaceAgain() steps after the confirmation.
    EXPECT_NEAR(round->timeLeft, waitingAt - 1.0f, 0.1f);
}

TEST(GameIntro, AnARResetAfterTheNextLevelPlacesThatLevelsHoopWithTheRoundHiddenMeanwhile) {
    PlayScene scene(GameMode::Adventure);
    MenuTestGame& game = scene.game;
    ASSERT_NO_FATAL_FAILURE(PlaceAndChooseTheBall(scene));
    auto* round = game.engine.FindObjectOfType<game::AdventureGamePlayController>();
    ASSERT_NE(round, nullptr);
    // The next level is marked as unlocked before LoadHoop(false) moves on to it. The check on
    // levelName then makes sure that the rest of the test is really about the second level.
    game::PlayerPrefsHandler::SetInt_Encyrpted(game::PlayerPrefsHandler::SCENE_CLASSIC_SENIOR_UNLOCKED, 1);
    round->LoadHoop(false); // the success panel's Next level
    ASSERT_EQ(round->levelName, "LEVEL_CLASSIC_SENIOR");
    const std::string countdown = game::AdventureGamePlayController::COUNT_DOWN_TIMER_PANEL;
    // The next level's countdown is still running when the reset comes, so this test interrupts a
    // countdown, while the one before it interrupts a running clock.
    EXPECT_TRUE(game.Active(countdown));

    ASSERT_TRUE(game.PressIn(game::ADVENTURE_GAME_PLAY_PANEL, "ReloadButton"));
    game.Frames(2);
    EXPECT_TRUE(game.Active("SearchSurfacePanel"));
    // Score, clock and their marks would show through the placing panels.
    EXPECT_FALSE(game.Active(game::ADVENTURE_GAME_PLAY_PANEL));
    EXPECT_FALSE(game.Active(countdown));
    ASSERT_NO_FATAL_FAILURE(PlaceAgain(scene));

    const auto hoops = game.engine.FindObjectsOfType<game::Hoop>();
    // The size is asserted before hoops[0] is read. Exactly one hoop also means the old one was
    // removed rather than left standing beside the new one.
    ASSERT_EQ(hoops.size(), 1u);
    EXPECT_EQ(hoops[0]->levelCompleteCustomEvent,
              game::LevelCompleteCustomEvents::LEVEL_CLASSIC_SENIOR_COMPLETED)
        << "the first level's hoop came back";
    EXPECT_TRUE(game.Active(game::ADVENTURE_GAME_PLAY_PANEL));
    EXPECT_TRUE(game.Active(countdown)) << "the next level's countdown runs again";
}

TEST(GameIntro, AFreeStyleMissWipesTheScoreAlsoAfterAnARReset) {
    // Each pass builds its own scene, so the second starts from a fresh placement and not from the
    // state the first left behind.
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "after a reset" : "first placement");
        PlayScene scene(GameMode::FreeStyle);
        MenuTestGame& game = scene.game;
        ASSERT_NO_FATAL_FAILURE(PlaceAndChooseTheBall(scene));
        if (reset) {
            ASSERT_TRUE(game.PressIn(game::FREE_STYLE_GAME_PLAY_PANEL, "ReloadButton"));
            ASSERT_NO_FATAL_FAILURE(PlaceAgain(scene));
        }
        // One found surface: the old one's stand-in would catch a miss before the new hoop's ground.
        EXPECT_EQ(game.engine.FindGameObjectsWithTag(game::ModelPlacer::INFINITE_PLANE_TAG).size(), 1u);
        auto* round = game.engine.FindObjectOfType<game::FreeStyleGamePlayController>();
        auto* thrower = game.engine.FindObjectOfType<game::Player>();
        ASSERT_TRUE(round && thrower);
        // Waits for both conditions, because a current ball that is not yet in the hand could not
        // be thrown below.
        ASSERT_TRUE(game.engine.RunUntil([&] { return thrower->currentBall && thrower->holdingBall; }, 300));
        // Any value but 0 would do: it has to be one that a wiped score can be told from.
        round->score = 7;
        // A throw that lands on the hoop's ground behind the board, without a basket.
        game::BasketBall* ball = thrower->currentBall.get();
        thrower->ThrowBall(0.2f);
        ASSERT_TRUE(ball->isThrown);
        engine::GameObject* ground = game.engine.Find(std::string(game::Hoop::FLOOR), true);
        ASSERT_NE(ground, nullptr);
        // The ball is put where it should land rather than left to its flight, so the outcome does
        // not depend on aim. It starts 0.05 above the ground and moves down at 0.5 per second, so
        // it touches within 0.1 seconds, well inside the second that follows.
        ball->transform().SetPosition(ground->transform().position() + glm::vec3(0.0f, 0.05f, 0.0f));
        ball->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, -0.5f, 0.0f});
        game.Seconds(1.0);
        EXPECT_TRUE(ball->didTouchFloor);
        EXPECT_EQ(round->score, 0);
    }
}

TEST(GameIntro, ANewRoundBeginsWithoutTheLastRoundsStreak) {
    // newRound starts the next round in the case's own way, so one body can check every route by
    // which an old streak could slip through.
    struct Case {
        const char* name;
        GameMode mode;
        std::function<void(MenuTestGame&)> newRound;
    };
    // The lambda returns nothing, as the ASSERT macros require. A failure inside it ends only the
    // lambda; ASSERT_NO_FATAL_FAILURE around the newRound call then stops the test.
    auto pauseAndRestart = [](MenuTestGame& game) {
        // The on-screen way out, for a phone without a back key.
        ASSERT_TRUE(game.Press("PauseButton"));
        ASSERT_TRUE(game.Active(game::PAUSE_PANEL));
        ASSERT_TRUE(game.Press("RestartButton"));
    };
    auto adventure = [](MenuTestGame& game) {
        return game.engine.FindObjectOfType<game::AdventureGamePlayController>();
    };
    const Case cases[] = {
        {"next level", GameMode::Adventure,
         [&](MenuTestGame& game) {
             game::PlayerPrefsHandler::SetInt_Encyrpted(
                 game::PlayerPrefsHandler::SCENE_CLASSIC_SENIOR_UNLOCKED, 1);
             // LoadHoop(false) goes on to the next level and LoadHoop(true) plays the same one
             // again, so both sides of that choice are covered.
             adventure(game)->LoadHoop(false);
         }},
        {"replay", GameMode::Adventure, [&](MenuTestGame& game) { adventure(game)->LoadHoop(true); }},
        {"Adventure restart", GameMode::Adventure, pauseAndRestart},
        {"Free Style restart", GameMode::FreeStyle, pauseAndRestart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene scene(c.mode);
        MenuTestGame& game = scene.game;
        ASSERT_NO_FATAL_FAILURE(PlaceAndChooseTheBall(scene));
        auto* thrower = game.engine.FindObjectOfType<game::Player>();
        ASSERT_TRUE(game.engine.RunUntil(
            [&] { return thrower->currentBall && thrower->holdingBall && !thrower->isPaused; }, 600));
        // A streak of three: the ball in hand is a combo ball.
        thrower->serialBasketCount = 3;
        // Passing the ball's own threshold activates the combo whatever that number is. The streak
        // counter on the thrower and the combo on the ball are two separate states, and a new
        // round has to clear both.
        thrower->currentBall->TryComboActivation(thrower->currentBall->comboTreshold);
        ASSERT_TRUE(thrower->currentBall->isComboActive);

        ASSERT_NO_FATAL_FAILURE(c.newRound(game));
        EXPECT_EQ(thrower->serialBasketCount, 0);
        // The ball is read from the thrower again, since the one in hand may be a different object
        // after the new round has begun.
        ASSERT_TRUE(thrower->currentBall);
        EXPECT_FALSE(thrower->currentBall->isComboActive);
    }
}

TEST(GameIntro, AClientChoosesItsBallWhileItWaitsAndSeesTheRoomAgainOnlyWhenTheAnchorIsFound) {
    PlayScene scene(GameMode::Client);
    MenuTestGame& game = scene.game;
    auto* intro = scene.intro;
    ASSERT_NE(intro, nullptr);
    // A client searches no surface of its own: it waits for the host's anchor and can pick its
    // ball in the meantime, so both panels are open together.
    EXPECT_TRUE(game.Active("ClientWaitingAnchorPanel"));
    EXPECT_TRUE(game.Active(game::BALL_SELECTION_PANEL));
    EXPECT_FALSE(game.Active("SearchSurfacePanel"));
    EXPECT_EQ(GameStateTracker::gameState, GameState::Client_WaitingServerToHostAnchor);

    ASSERT_TRUE(game.Press("SelectButton"));
    // In single player this press brings the room back. Here the camera must stay blank, and it
    // does so through the anchor search as well, until the wait for the game start begins.
    EXPECT_EQ(scene.ArCameraMask(), DRAWS_NOTHING);
    // No host takes part in this test. It calls the intro's steps itself, in the order a client
    // goes through them.
    intro->ActivateClientFindingAnchorPanel();
    EXPECT_EQ(GameStateTracker::gameState, GameState::Client_FindingCloudAnchor);
    EXPECT_FALSE(game.Active("ClientWaitingAnchorPanel"));
    EXPECT_EQ(scene.ArCameraMask(), DRAWS_NOTHING);
    intro->ActivateClientWaitingGameStartPanel();
    EXPECT_EQ(GameStateTracker::gameState, GameState::Client_WaitingServerToStartMulti);
    EXPECT_EQ(scene.ArCameraMask(), engine::Camera::ALL_LAYERS);
    intro->ActivateMultiplayerGamePlayPanel();
    EXPECT_EQ(GameStateTracker::gameState, GameState::PlayingMulti);
    EXPECT_FALSE(game.Active("ClientWaitingGameStartPanel"));
}

TEST(GameIntro, TheHostsScreenshotIsTheScreenWideSquareAThirdOfTheWayUp) {
    PlayScene scene(GameMode::Server);
    MenuTestGame& game = scene.game;
    auto* intro = scene.intro;
    ASSERT_NE(intro, nullptr);
    // A 1080 × 2340 screen whose every row tells its number counted from the top.
    const engine::Screen& screen = game.engine.screen();
    ASSERT_EQ(screen.width, 1080);
    ASSERT_EQ(screen.height, 2340);
    // Replaces the source of captured frames, so the test knows every pixel. The lambda refers to
    // the engine's screen and is therefore only good while this scene lives.
    game.engine.System<engine::FrameCapture>().source = [&] {
        engine::RgbImage image{screen.width, screen.height, {}};
        image.rgb.resize(size_t(image.width) * size_t(image.height) * 3);
        for (int row = 0; row < image.height; ++row)
            for (int x = 0; x < image.width; ++x) {
                uint8_t* p = &image.rgb[(size_t(row) * size_t(image.width) + size_t(x)) * 3];
                // One byte tells only 256 rows apart, so the row number is split over two. Row
                // 1020 is stored as 252 and 3, and rowOf() below gets it back as 252 + 256 * 3 =
                // 1020.
                p[0] = uint8_t(row % 256);
                p[1] = uint8_t(row / 256);
                p[2] = 7;
            }
        return image;
    };
    intro->ActivateServerHostingAnchorPanel();
    EXPECT_FALSE(game.Active("PlacingPanel"));
    // The capture is not finished within the call: the placing panel goes at once, but the hosting
    // state is reached only in the frames after it. Code that needs the picture has to wait for
    // that state.
    EXPECT_NE(GameStateTracker::gameState, GameState::Server_HostingCloudAnchor);
    game.Frames(2);
    EXPECT_EQ(GameStateTracker::gameState, GameState::Server_HostingCloudAnchor);
    for (const char* panel : {"ScreenShotPanel", "ServerHostingAnchorPanel", game::BALL_SELECTION_PANEL})
        EXPECT_TRUE(game.Active(panel)) << panel;

    const auto& picture = intro->screenShotImage->sprite.texture;
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 1080);
    ASSERT_EQ(picture->height, 1080);
    // Its bottom edge is 240 pixels above the screen's: screen rows 1020 to 2099 from the top.
    auto rowOf = [&](int pictureRow) {
        // The texture holds four bytes per pixel, unlike the captured image with three, so the row
        // stride here is 1080 * 4. Row 0 is the top of the picture.
        const uint8_t* p = &picture->rgba[size_t(pictureRow) * 1080 * 4];
        return int(p[0]) + 256 * int(p[1]);
    };
    // With 240 rows left below and a height of 1080, the first row is 2340 - 240 - 1080 = 1020 and
    // the last is 1020 + 1079 = 2099. Checking both ends also catches a picture that is upside
    // down.
    EXPECT_EQ(rowOf(0), 1020);
    EXPECT_EQ(rowOf(1079), 2099);

    intro->ActivateServerAnchorHostedPanel();
    EXPECT_EQ(GameStateTracker::gameState, GameState::Server_WaitingClientToFindAnchor);
    intro->ActivateServerWaitingToStartGamePanel();
    EXPECT_EQ(GameStateTracker::gameState, GameState::Server_WaitingClickToStartMulti);
    EXPECT_FALSE(game.Active("ScreenShotPanel"));
    EXPECT_TRUE(game.Active("StartGameButton"));
}

TEST(GameIntro, TheSearchHelpOffersEachModeItsButtonsAndSwitchesTheHoopIntoTheAir) {
    // A client gets neither view, since it waits for the host's anchor instead of searching. The
    // two flags are therefore separate and not each other's opposite.
    struct Case {
        GameMode mode;
        bool single, multi;
    };
    const Case cases[] = {{GameMode::Adventure, true, false},
                          {GameMode::FreeStyle, true, false},
                          {GameMode::Server, false, true},
                          {GameMode::Client, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PlayScene scene(c.mode);
        MenuTestGame& game = scene.game;
        auto* help = game.engine.Find(game::SEARCH_HELP_PANEL, true);
        ASSERT_NE(help, nullptr);
        // The test opens the panel itself, so the check does not depend on when the search would
        // offer help.
        help->SetActive(true);
        game.Frames(1);
        EXPECT_EQ(game.Active("ViewForSingle"), c.single);
        EXPECT_EQ(game.Active("ViewForMulti"), c.multi);
        if (!c.single) continue;

        auto* placer = game.engine.FindObjectOfType<game::ModelPlacer>();
        ASSERT_NE(placer, nullptr);
        ASSERT_TRUE(game.PressIn("ViewForSingle", "AirModeButton"));
        EXPECT_TRUE(placer->airModeOn);
        EXPECT_FALSE(help->activeSelf());
        // Counted rather than just looked for, so that a press recorded twice would show.
        EXPECT_EQ(std::count(game.analytics.events.begin(), game.analytics.events.end(), "AIR_MODE_PLAYED"),
                  1);
        // The air mode button closed the panel, so it is opened again. Air mode is still on at
        // this point, which lets the next press prove that going on with the search switches it
        // off.
        help->SetActive(true);
        ASSERT_TRUE(game.PressIn("ViewForSingle", "KeepSearchingButton"));
        EXPECT_FALSE(placer->airModeOn);
        EXPECT_FALSE(help->activeSelf());
    }
}

} // namespace
} // namespace menus_test
