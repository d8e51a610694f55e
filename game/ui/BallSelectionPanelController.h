#pragma once
// The ball choice before play: a snapping list of the balls, the centred ball's name and its five
// characteristics as bars, and the select button that hands the ball to the thrower. While the panel is
// open the AR camera draws nothing and the interface is drawn through a camera; both come back when the
// choice is made (on a multiplayer client the AR picture comes back only once its anchor is found).
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Widgets.h"
#include "game/ui/ScrollSnapReceiver.h"

#include <vector>

namespace engine {
class Camera;
class Engine;
} // namespace engine

namespace game {

class BasketBall;
class Player;

class BallSelectionPanelController : public ScrollSnapReceiver {
public:
    /// The layer named "Nothing": no object is ever put on it, so a camera that draws only it draws nothing.
    static constexpr int NOTHING_LAYER = 31;
    /// Backdrop opacity before a single-player round and in multiplayer.
    static constexpr float SINGLE_PLAYER_BACKDROP_ALPHA = 0.5f;
    static constexpr float MULTIPLAYER_BACKDROP_ALPHA = 0.72f;

    /// The balls of the list in list order: item i of the snapping list is ball i.
    std::vector<engine::Template> basketBalls;
    /// The local thrower; found by type when the scene did not set it.
    engine::Ref<Player> player;
    engine::Ref<engine::Text> ballNameText;
    engine::Ref<engine::Slider> scoreFeatureSlider, accuracyFeatureSlider, stabilityFeatureSlider,
        bouncingFeatureSlider, comboFeatureSlider;
    engine::Ref<engine::Button> selectButton;
    /// The arrows to the ball before and after the centred one; each can be pressed only where there is
    /// such a ball.
    engine::Ref<engine::Button> previousBallButton, nextBallButton;
    /// Full-screen backdrop of the panel.
    engine::Ref<engine::Image> panelBackgroundImage;
    /// The centred ball (its stats, read from a sample built from the ball's template); empty before
    /// the panel was first shown.
    engine::Ref<BasketBall> currentBall;

    /// InitializePanel at every showing.
    void OnEnable() override;
    /// The first ball becomes the current one.
    void Start() override;

    void InitializePanel();
    /// Ignored outside the list; otherwise the ball at index becomes the current one and is shown.
    void IndexReport(int index) override;
    /// The select button: the thrower takes the current ball, and the panel closes.
    void SelectBall();
    /// The backdrop becomes black with this opacity (0..1).
    void SetScreenAlpha(float percentage);
    /// Shows the current ball (the first one when none is current yet).
    void SetUI();

    /// The camera under the running platform's AR root draws only NOTHING_LAYER.
    static void StopArCameraRendering(engine::Engine& engine);
    /// That camera draws every layer again.
    static void StartArCameraRendering(engine::Engine& engine);
    /// The scene's interface canvas (the first one found) is drawn through a camera.
    static void MakeCanvasScreenCamera(engine::Engine& engine);
    /// That canvas is drawn as a screen overlay again.
    static void MakeCanvasScreenOverlay(engine::Engine& engine);
    /// The camera inside the AR root of the running platform (inactive ones included); null without one.
    static engine::Camera* ActiveArCamera(engine::Engine& engine);

private:
    /// The stats of each ball, read from an inactive sample of its template, built on first use.
    const std::vector<engine::Ref<BasketBall>>& Samples();
    void MakeCurrent(int index);

    std::vector<engine::Ref<BasketBall>> samples_;
    engine::Ref<engine::GameObject> samplesHolder_;
    int currentIndex_ = 0;
};

} // namespace game
