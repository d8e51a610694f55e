/*
 * Keeps one current ball, as an index into the template list plus the stats read from that ball's
 * sample, and redraws the panel from it. Showing the panel switches the AR picture off and draws
 * the current ball; each index report from the snapping list moves the pair and draws again.
 * Selecting passes the template at that index, not the sample, to the thrower, then undoes the
 * camera and canvas changes and hides the panel. The samples are built once and serve both the
 * current ball's stats and the scale of the bars.
 */
#include "game/ui/BallSelectionPanelController.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/ar/ARRootTemplates.h"
#include "game/core/GameStateTracker.h"
#include "game/services/AnalyticsEventSender.h"
#include "game/shot/BasketBall.h"
#include "game/shot/Player.h"

#include <algorithm>
#include <string>

namespace game {

void BallSelectionPanelController::OnEnable() {
    InitializePanel();
}

void BallSelectionPanelController::Start() {
    // A report that came in before the first frame keeps its ball.
    if (!currentBall) MakeCurrent(0);
}

void BallSelectionPanelController::InitializePanel() {
    engine::Log::Info("Initializing Ball Selection panel");
    StopArCameraRendering(engine());
    MakeCanvasScreenCamera(engine());
    SetUI();
}

// The holder doubles as the mark that the samples exist, so while it lives the list is not built
// again and later changes to basketBalls are not picked up.
const std::vector<engine::Ref<BasketBall>>& BallSelectionPanelController::Samples() {
    if (samplesHolder_) return samples_;
    // Inactive, so the samples never wake: no physics, no sound, nothing drawn.
    auto& holder = engine().CreateObject("BallSamples", &gameObject());
    holder.SetActive(false);
    samplesHolder_ = &holder;
    samples_.clear();
    for (const engine::Template& ball : basketBalls) {
        engine::GameObject& sample =
            engine().Instantiate(ball, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &holder);
        // The search has to include inactive objects, since everything under the holder is
        // inactive.
        auto* stats = sample.GetComponentInChildren<BasketBall>(true);
        if (!stats) engine::Log::Error("The ball template '" + ball.name + "' carries no BasketBall");
        // A template without stats still adds an empty entry, which keeps sample i in step with
        // basketBalls[i].
        samples_.emplace_back(stats);
    }
    return samples_;
}

// Index and ball change together or not at all; an index outside the samples, as with an empty
// list, leaves both as they were.
void BallSelectionPanelController::MakeCurrent(int index) {
    const auto& samples = Samples();
    if (index < 0 || index >= int(samples.size())) return;
    currentIndex_ = index;
    currentBall = samples[size_t(index)];
}

void BallSelectionPanelController::IndexReport(int index) {
    if (index < 0 || index >= int(basketBalls.size())) return;
    engine::Log::Info("Ball selection index: " + std::to_string(index));
    MakeCurrent(index);
    SetUI();
}

void BallSelectionPanelController::SetUI() {
    // An empty sample counts as no current ball too: the panel then falls back to ball 0, and
    // currentIndex_ goes to 0 with it. If ball 0 has no stats either, the name and bars keep what
    // they showed.
    if (!currentBall) MakeCurrent(0);
    if (const BasketBall* ball = currentBall.get()) {
        if (auto* text = ballNameText.get()) text->text = ball->ballName;
        // Each bar is full at the largest value of its stat among the balls, so the bars differ as the
        // balls do in play (stability, for one, runs well past 1).
        const std::pair<engine::Ref<engine::Slider>*, float BasketBall::*> bars[] = {
            {&scoreFeatureSlider, &BasketBall::score},
            {&accuracyFeatureSlider, &BasketBall::accuracy},
            {&stabilityFeatureSlider, &BasketBall::stability},
            {&bouncingFeatureSlider, &BasketBall::bouncing},
            {&comboFeatureSlider, &BasketBall::combo},
        };
        for (const auto& [bar, stat] : bars) {
            // With scores of 2, 4 and 5 the largest is 5, so the bars stand at 0.4, 0.8 and 1.
            // Starting from 0 means a stat that is nowhere positive gives an empty bar instead of
            // a division by zero.
            float largest = 0.0f;
            for (const engine::Ref<BasketBall>& sample : Samples())
                if (const BasketBall* b = sample.get()) largest = std::max(largest, b->*stat);
            if (auto* slider = bar->get()) slider->SetValue(largest > 0.0f ? ball->*stat / largest : 0.0f);
        }
    }
    // With three balls, index 0 enables only the next arrow, index 1 both, and index 2 only the
    // previous one, as 2 + 1 < 3 fails. An empty list disables both.
    if (auto* button = previousBallButton.get()) button->interactable = currentIndex_ > 0;
    if (auto* button = nextBallButton.get())
        button->interactable = currentIndex_ + 1 < int(basketBalls.size());
    if (auto* button = selectButton.get()) button->gameObject().SetActive(true);
    SetScreenAlpha(IsMultiplayer(GameStateTracker::gameMode) ? MULTIPLAYER_BACKDROP_ALPHA
                                                             : SINGLE_PLAYER_BACKDROP_ALPHA);
}

// Without a current ball nothing changes and the panel stays open. Without a thrower the panel
// still closes, but no ball is handed over.
void BallSelectionPanelController::SelectBall() {
    const BasketBall* ball = currentBall.get();
    if (!ball || currentIndex_ >= int(basketBalls.size())) {
        engine::Log::Warning("No ball to select");
        return;
    }
    if (!player) player = engine().FindObjectOfType<Player>(true);
    Player* thrower = player.get();
    if (thrower) thrower->ballPrefab = basketBalls[size_t(currentIndex_)];
    SendAnalyticsEvent(engine(), ball->ballPlayCustomEvent);
    const std::string name = ball->ballName;

    // A client's AR picture comes back when its anchor is found.
    if (GameStateTracker::gameMode != GameMode::Client) StartArCameraRendering(engine());
    MakeCanvasScreenOverlay(engine());
    // Set only after ballPrefab, so whoever sees the flag finds the chosen ball in place.
    if (thrower) thrower->isBallSelectionComplete = true;
    gameObject().SetActive(false);
    engine::Log::Info("Selected Ball Name: " + name);
}

void BallSelectionPanelController::SetScreenAlpha(float percentage) {
    if (auto* image = panelBackgroundImage.get()) image->color = {0.0f, 0.0f, 0.0f, percentage};
}

// Every platform other than the iPhone takes the ARCore camera, the desktop included.
engine::Camera* BallSelectionPanelController::ActiveArCamera(engine::Engine& engine) {
    return engine::Application::platform == engine::RuntimePlatform::IPhonePlayer ? FindARKitCamera(engine)
                                                                                  : FindARCoreCamera(engine);
}

void BallSelectionPanelController::StopArCameraRendering(engine::Engine& engine) {
    if (auto* camera = ActiveArCamera(engine)) camera->cullingMask = 1u << NOTHING_LAYER;
}

void BallSelectionPanelController::StartArCameraRendering(engine::Engine& engine) {
    // Sets the full mask rather than restoring an earlier one, so a narrower mask set elsewhere
    // would be lost here.
    if (auto* camera = ActiveArCamera(engine)) camera->cullingMask = engine::Camera::ALL_LAYERS;
}

void BallSelectionPanelController::MakeCanvasScreenCamera(engine::Engine& engine) {
    if (auto* canvas = engine.FindObjectOfType<engine::Canvas>())
        canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
}

void BallSelectionPanelController::MakeCanvasScreenOverlay(engine::Engine& engine) {
    if (auto* canvas = engine.FindObjectOfType<engine::Canvas>())
        canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
}

} // namespace game
