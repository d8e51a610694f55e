#pragma once
// The local player's hand, one per play scene: it holds a ball in front of the AR camera, measures the
// distance to the rim every frame, refuses throws from too close, turns an upward swipe (or the throw
// slider) into a launch speed with the throw assistance, launches the ball 45° above the view and hands
// out the next ball a second later.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "game/core/GameMode.h"
#include "game/shot/PlayerHoopHelper.h"

#include <cstdint>
#include <memory>

namespace engine {
class SwipeRecognizer;
struct SwipeEvent;
} // namespace engine

namespace game {

class BasketBall;
class Hoop;
class Self;

class Player : public engine::Component {
public:
    static constexpr float BALL_THROW_ANGLE = 45.0f;          ///< degrees above the view direction
    static constexpr float TABLE_SIZE_VELOCITY_FACTOR = 0.3f; ///< throw speed factor at Table size
    static constexpr float FLOOR_SIZE_VELOCITY_FACTOR = 0.7f; ///< throw speed factor at Floor size
    /// Seconds from a throw to the next ball, and from a throw to the ball's removal.
    static constexpr float NEXT_BALL_DELAY = 1.0f;
    static constexpr float BALL_LIFETIME_SINGLE_PLAYER = 5.0f;
    static constexpr float BALL_LIFETIME_MULTIPLAYER = 3.5f;

    Player();
    ~Player() override;

    /// The ball handed out; set by the ball selection.
    engine::Template ballPrefab;
    /// The ball in hand, or the last one thrown until the next is handed out.
    engine::Ref<BasketBall> currentBall;
    /// Set by the ball selection; single-player throwing waits for it.
    bool isBallSelectionComplete = false;
    engine::Ref<Hoop> hoop;
    std::unique_ptr<PlayerHoopHelper> playerHoopHelper;
    engine::Ref<engine::Camera> arkitCamera, arcoreCamera, m_Camera;

    /// Depth (world units) in front of the camera at which the ball is held, per scene size.
    float BALL_DISTANCE_TABLE = 0.15f, BALL_DISTANCE_FLOOR = 0.35f, BALL_DISTANCE_OUTDOOR = 0.6f;
    /// Divisor (non-zero) of the ball's drawn height: how far below the screen's bottom centre it is held.
    float BALL_HEIGHT_TABLE = 4.0f, BALL_HEIGHT_FLOOR = 4.0f, BALL_HEIGHT_OUTDOOR = 4.0f;
    float messOfBall = 1.0f;       ///< kg, a ball's mass at scene size 1
    float initialVelocity = 10.0f; ///< world units per second, a full-strength throw at Outdoor size
    /// Seconds after a hand-out before the ball's combo is tried.
    float COMBO_ACTIVATION_TIME = 0.5f;

    bool holdingBall = true;
    bool isPlayerSetupComplete = false;
    /// Horizontal distance (world units) from the ball in hand to the rim's entry; read for scoring.
    float distanceFromRim = 0.0f;
    engine::Ref<engine::GameObject> tooCloseToHoopPanel;
    /// Baskets in a row without the ball touching the floor.
    int32_t serialBasketCount = 0;
    engine::Template selfPrefab;
    engine::Ref<Self> self;
    /// Throwing and scoring are suspended.
    bool isPaused = false;
    GameMode gameMode = GameMode::Adventure;
    float m_sceneSize = 1.0f;

    /// Throws the ball in hand with a strength factor (0..1 for a swipe). Ignored while paused, from
    /// too close (the warning shows), without a ball in hand or when it is already thrown.
    void ThrowBall(float velocityFactor);
    /// Hands out a new ball in front of the camera.
    void InstantiateBall();
    /// Tries to switch the ball in hand into combo with the current streak.
    void ActivateBallCombo();
    void DeactivateTooCloseToHoopPanel();
    /// A new round: no streak, and the ball in hand is no combo ball.
    void EndStreak();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetupPlayer();
    void SetGravity();
    void HoldBall();
    void OnSwipe(const engine::SwipeEvent& swipe);
    float SizeVelocityFactor() const;
    float BallDistance() const;
    float BallHeight() const;

    std::shared_ptr<engine::SwipeRecognizer> swipeRecognizer_;
    engine::Connection swipeConnection_;
};

} // namespace game
