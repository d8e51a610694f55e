// The ball selection panel as the play scene builds it, with two balls of known stats: what the first
// showing shows, the list's index reports in and out of range, and what the select button hands over.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widgets.h"
#include "game/ar/ARRootTemplates.h"
#include "game/core/GameStateTracker.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/shot/BasketBall.h"
#include "game/shot/Player.h"
#include "game/ui/BallSelectionPanelController.h"
#include "tests/menus/MenuTestGame.h"

#include <gtest/gtest.h>

namespace menus_test {
namespace {

using Panel = game::BallSelectionPanelController;

// Returns a template that carries its stats by value, so it can be instantiated after this call
// has returned. The name is captured as a bare pointer, so pass a string literal or text that
// outlives the template. Bouncing and combo are the same for every test ball, which is why those
// two bars read full for both.
engine::Template TestBall(const char* name, float score, float accuracy, float stability,
                          game::BallPlayCustomEvents event) {
    return {name, [=](engine::GameObject& root) {
                auto& ball = root.AddComponent<game::BasketBall>();
                ball.ballName = name;
                ball.score = score;
                ball.accuracy = accuracy;
                ball.stability = stability;
                ball.bouncing = 0.2f;
                ball.combo = 0.9f;
                ball.ballPlayCustomEvent = event;
            }};
}

struct BallPanel {
    engine::Engine engine;
    RecordingAnalytics analytics;
    engine::LogCapture log;
    game::Player* player;
    Panel* panel;
    engine::Camera* camera;

    // The mode is a static that outlives this object, so each case sets it before any part of the
    // scene is built, and the destructor resets it. The camera can only be looked up once the root
    // that carries it has been instantiated.
    explicit BallPanel(game::GameMode mode) {
        engine::Log::SetStderr(false);
        game::GameStateTracker::gameMode = mode;
        engine.ProvideService<platform::AnalyticsService>(&analytics);
        game::PlaySceneCanvas(engine);
        engine.Instantiate(game::ARCoreRootTemplate());
        camera = game::FindARCoreCamera(engine);
        player = &engine.CreateObject("Player").AddComponent<game::Player>();
        game::AddPlayBallSelection(engine);
        panel = engine.FindObjectOfType<Panel>(true);
        // The balls are swapped in while the panel is still hidden, so the first Open() already
        // works on this list. Neither ball is best at everything: "Full" leads in score and
        // stability, "Half" in accuracy.
        panel->basketBalls = {
            TestBall("Full", 5.0f, 0.4f, 2.5f, game::BallPlayCustomEvents::BALL_FURY_PLAYED),
            TestBall("Half", 2.5f, 0.6f, 1.25f, game::BallPlayCustomEvents::BALL_ICE_PLAYED)};
    }
    ~BallPanel() {
        game::GameStateTracker::Reset();
        engine::Log::SetStderr(true);
    }
    // Activates the panel and runs one fixed frame. The select test calls it a second time to
    // reopen the panel.
    void Open() {
        panel->gameObject().SetActive(true);
        engine.Step(engine.fixedFrameTime);
    }
    const std::string& Name() const { return panel->ballNameText->text; }
    float ScoreBar() const { return panel->scoreFeatureSlider->value(); }
};

TEST(BallSelection, TheFirstShowingShowsTheFirstBallBeforeAnyReport) {
    BallPanel p(game::GameMode::Adventure);
    p.Open();
    EXPECT_TRUE(p.log.Contains("Initializing Ball Selection panel"));
    EXPECT_EQ(p.Name(), "Full");
    EXPECT_FLOAT_EQ(p.ScoreBar(), 1.0f); // a score of 5 fills the bar
    EXPECT_EQ(p.camera->cullingMask, 1u << Panel::NOTHING_LAYER);
    EXPECT_EQ(p.engine.FindObjectOfType<engine::Canvas>()->renderMode,
              engine::CanvasRenderMode::ScreenSpaceCamera);
}

TEST(BallSelection, EachBarIsFullAtItsStatsLargestValueAndTheArrowsLeadOnlyToABall) {
    // Each expected value is the ball's stat divided by the largest in the list. For "Full"
    // accuracy that is 0.4 / 0.6, about 0.67, while "Half" gets 0.6 / 0.6 = 1. For stability
    // "Half" gets 1.25 / 2.5 = 0.5.
    struct Case {
        int index;
        float score, accuracy, stability, bouncing, combo;
        bool previous, next;
    };
    // Stability runs past 1 (2.5 and 1.25): the bars still tell the two balls apart.
    const Case cases[] = {{0, 1.0f, 0.4f / 0.6f, 1.0f, 1.0f, 1.0f, false, true},
                          {1, 0.5f, 1.0f, 0.5f, 1.0f, 1.0f, true, false}};
    BallPanel p(game::GameMode::Adventure);
    p.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        p.panel->IndexReport(c.index);
        EXPECT_FLOAT_EQ(p.ScoreBar(), c.score);
        EXPECT_FLOAT_EQ(p.panel->accuracyFeatureSlider->value(), c.accuracy);
        EXPECT_FLOAT_EQ(p.panel->stabilityFeatureSlider->value(), c.stability);
        EXPECT_FLOAT_EQ(p.panel->bouncingFeatureSlider->value(), c.bouncing);
        EXPECT_FLOAT_EQ(p.panel->comboFeatureSlider->value(), c.combo);
        // No ball that way: the arrow is greyed and takes no press.
        for (const auto& [name, pressable] :
             {std::pair{"PreviousBallButton", c.previous}, std::pair{"NextBallButton", c.next}}) {
            std::string why;
            // TapPoint returns a point only if a tap can reach the button, so an arrow that is
            // merely greyed but still reachable would fail here.
            EXPECT_EQ(engine::TapPoint(p.engine, *p.engine.Find(name), why).has_value(), pressable) << name;
        }
    }
}

TEST(BallSelection, IndexReportsOutsideTheListChangeNothing) {
    BallPanel p(game::GameMode::Adventure);
    p.Open();
    // With two balls the valid indices are 0 and 1: -1 lies just below, 2 is the first one past
    // the end and 7 is well beyond it.
    for (int index : {-1, 2, 7}) {
        SCOPED_TRACE(index);
        p.panel->IndexReport(index);
        EXPECT_EQ(p.Name(), "Full");
        EXPECT_EQ(p.log.Count("Ball selection index"), 0);
    }
    // Centring the second item of the list reports it.
    auto* list = p.engine.Find("BallList")->GetComponent<engine::SnapList>();
    // No frame runs between the drag, the release and the checks, so the report has to come out of
    // these two calls themselves.
    list->Drag(1.0f);
    list->Release();
    EXPECT_TRUE(p.log.Contains("Ball selection index: 1"));
    EXPECT_EQ(p.Name(), "Half");
    EXPECT_FLOAT_EQ(p.ScoreBar(), 0.5f); // 2.5 fills half of it
}

TEST(BallSelection, SelectingHandsTheBallToTheThrowerAndRestoresTheViewExceptOnAClient) {
    // A client differs in two ways: its camera keeps drawing only the empty layer after the
    // choice, and its backdrop is more opaque. The canvas returns to overlay mode in all three
    // cases.
    struct Case {
        game::GameMode mode;
        uint32_t cameraAfter;
        float backdrop;
    };
    const Case cases[] = {
        {game::GameMode::Adventure, engine::Camera::ALL_LAYERS, 0.5f},
        {game::GameMode::FreeStyle, engine::Camera::ALL_LAYERS, 0.5f},
        {game::GameMode::Client, 1u << Panel::NOTHING_LAYER, 0.72f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        BallPanel p(c.mode);
        p.Open();
        EXPECT_FLOAT_EQ(p.panel->panelBackgroundImage->color.a, c.backdrop);
        p.panel->IndexReport(1);
        ASSERT_TRUE(p.engine.Find("SelectButton")->GetComponent<engine::Button>()->Click());
        EXPECT_EQ(p.player->ballPrefab.name, "Half");
        EXPECT_TRUE(p.player->isBallSelectionComplete);
        EXPECT_FALSE(p.panel->gameObject().activeSelf());
        EXPECT_TRUE(p.log.Contains("Selected Ball Name: Half"));
        // Exactly one event, and it is the one of the ball at index 1; browsing from "Full" to
        // "Half" must not be recorded as playing either.
        ASSERT_EQ(p.analytics.events.size(), 1u);
        EXPECT_EQ(p.analytics.events[0], "BALL_ICE_PLAYED");
        EXPECT_EQ(p.camera->cullingMask, c.cameraAfter);
        EXPECT_EQ(p.engine.FindObjectOfType<engine::Canvas>()->renderMode,
                  engine::CanvasRenderMode::ScreenSpaceOverlay);
        // Reopened within the scene, the panel still shows the chosen ball.
        p.Open();
        EXPECT_EQ(p.Name(), "Half");
    }
}

} // namespace
} // namespace menus_test
