#include "game/shot/Player.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Physics.h"
#include "engine/render/Visuals.h"
#include "game/ar/ARRootTemplates.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/shot/BasketBall.h"
#include "game/shot/Self.h"
#include "game/shot/ShotNetworking.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float BASE_GRAVITY = 9.0f;
// A swipe of this many cm/s or more is a full-strength throw (strength = sqrt(v) / 8).
constexpr float SWIPE_STRENGTH_DIVISOR = 8.0f;
// The smoke hangs this far in front of the camera.
constexpr float SMOKE_DISTANCE = 0.25f;

// World height of the ball as drawn: its shape's diameter, else its sphere collider's.
float DrawnHeight(const BasketBall& ball) {
    const glm::vec3 scale = ball.transform().lossyScale();
    if (auto* shape = ball.GetComponent<engine::ShapeRenderer>()) return shape->size.x * scale.y;
    if (auto* sphere = ball.GetComponent<engine::SphereCollider>()) return 2.0f * sphere->worldRadius();
    return 0.0f;
}

} // namespace

Player::Player() = default;
Player::~Player() = default;

void Player::Start() {
    gameMode = GameStateTracker::gameMode;
    m_sceneSize = GameStateTracker::sceneSize;

    if (engine::Application::platform == engine::RuntimePlatform::IPhonePlayer) {
        arkitCamera = FindARKitCamera(engine());
        if (!arkitCamera) engine::Log::Error("ERROR: CAN'T FIND ARKIT CAMERA IN PLAYER");
        m_Camera = arkitCamera;
    } else {
        arcoreCamera = FindARCoreCamera(engine());
        if (!arcoreCamera) engine::Log::Error("ERROR: CAN'T FIND ARCORE CAMERA IN PLAYER");
        m_Camera = arcoreCamera;
    }

    // The marker is replicated in a network session, so the other phones see where this player stands.
    if (!selfPrefab) {
        engine::Log::Warning("The thrower has no player marker to create");
        return;
    }
    engine::GameObject* marker = nullptr;
    if (ShotNetworking* networking = RunningShotNetworking(engine()))
        marker = networking->CreateEntity(selfPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (!marker) marker = &engine().Instantiate(selfPrefab);
    self = marker->GetComponent<Self>();
    if (!self) engine::Log::Warning("The player marker '" + selfPrefab.name + "' carries no Self");
}

void Player::Update() {
    if (IsMultiplayer(gameMode) && GameStateTracker::gameState != GameState::PlayingMulti) return;
    if (!holdingBall) return;
    if (!IsMultiplayer(gameMode) && !isBallSelectionComplete) return;

    if (!isPlayerSetupComplete) SetupPlayer();
    if (!m_Camera) return;

    HoldBall();
    const engine::Transform& camera = m_Camera->transform();
    if (Self* marker = self.get()) {
        marker->transform().SetPosition(camera.position());
        if (engine::GameObject* smoke = marker->smoke.get())
            smoke->transform().SetPosition(marker->transform().position() +
                                           SMOKE_DISTANCE * camera.forward());
    }
    distanceFromRim = playerHoopHelper->GetHorizontalDistanceToRim();
    playerHoopHelper->CheckAllowedHoopDistance();
}

void Player::SetupPlayer() {
    swipeRecognizer_ = engine().System<engine::Gestures>().AddSwipe();
    swipeRecognizer_->timeLimitSeconds = 0.0f;
    swipeConnection_ =
        swipeRecognizer_->recognized.Connect([this](const engine::SwipeEvent& e) { OnSwipe(e); });
    SetGravity();
    hoop = engine().FindObjectOfType<Hoop>();
    if (!hoop) engine::Log::Warning("The thrower finds no hoop in the scene");
    engine::GameObject* pass1 = hoop ? FindPass1(*hoop) : nullptr;
    playerHoopHelper = std::make_unique<PlayerHoopHelper>(engine(), pass1, m_Camera, tooCloseToHoopPanel);
    InstantiateBall();
    isPlayerSetupComplete = true;
}

void Player::SetGravity() {
    // Smaller scenes fall more slowly, so that a throw looks the same in the phone's picture.
    glm::vec3 gravity(0.0f, -BASE_GRAVITY * std::sqrt(m_sceneSize), 0.0f);
    if (m_sceneSize == SceneSizes::Table) gravity *= 0.5f;
    engine().System<engine::PhysicsWorld>().SetGravity(gravity);
}

void Player::HoldBall() {
    BasketBall* ball = currentBall.get();
    if (!ball) return;
    // The bottom centre of the screen, at the hold depth, lowered by a share of the ball's height.
    const glm::vec3 bottomCentre = m_Camera->ViewportToWorldPoint(glm::vec3(0.5f, 0.0f, BallDistance()));
    const float divisor = BallHeight();
    const float lowering = divisor != 0.0f ? DrawnHeight(*ball) / divisor : 0.0f;
    ball->transform().SetPosition(bottomCentre - glm::vec3(0.0f, lowering, 0.0f));
}

void Player::OnSwipe(const engine::SwipeEvent& swipe) {
    if (swipe.direction != engine::SwipeDirection::Up) return;
    ThrowBall(std::min(std::sqrt(swipe.velocity) / SWIPE_STRENGTH_DIVISOR, 1.0f));
}

void Player::ThrowBall(float velocityFactor) {
    BasketBall* ball = currentBall.get();
    if (!holdingBall || !ball || isPaused) return;
    if (!playerHoopHelper || !playerHoopHelper->CheckAllowedHoopDistance()) return;
    if (ball->isThrown || !m_Camera) return;
    if (!std::isfinite(velocityFactor)) {
        engine::Log::Warning("A throw with no strength was ignored");
        return;
    }

    auto* body = ball->GetComponent<engine::Rigidbody>();
    if (!body) body = &ball->gameObject().AddComponent<engine::Rigidbody>();
    body->SetKinematic(false);
    body->SetMass(m_sceneSize * messOfBall);
    holdingBall = false;

    // 45° above the view: the camera's up vector turned towards its forward vector.
    const engine::Transform& camera = m_Camera->transform();
    const float angle = glm::radians(BALL_THROW_ANGLE);
    const glm::vec3 direction =
        glm::normalize(std::cos(angle) * camera.up() + std::sin(angle) * camera.forward());

    const float necessary = playerHoopHelper->CalculateNecessaryVelocityForScore(90.0f - BALL_THROW_ANGLE);
    const float own = initialVelocity * velocityFactor * SizeVelocityFactor();
    if (!hoop) hoop = engine().FindObjectOfType<Hoop>();
    const bool help = PlayerHoopHelper::DecideThrowHelping(own, necessary, hoop.get(), ball);
    const float launchSpeed = help && !ball->isComboActive ? necessary : own;

    // One physics step of this force leaves the ball with exactly the launch speed along the direction.
    // The step integrator moves a body by its end-of-step velocity, which would start the flight half a
    // step of gravity low (0.1 m at the rim of a long outdoor throw); cancelling that half step makes
    // the ball follow the exact projectile of the launch speed that the assisted speed is worked out for.
    const float step = engine().time().fixedDeltaTime;
    const glm::vec3 gravity = engine().System<engine::PhysicsWorld>().gravity();
    body->AddForce((direction * (launchSpeed / step) - 0.5f * gravity) * body->mass,
                   engine::ForceMode::Force);
    ball->BallHasThrown();

    engine().Destroy(&ball->gameObject(),
                     IsMultiplayer(gameMode) ? BALL_LIFETIME_MULTIPLAYER : BALL_LIFETIME_SINGLE_PLAYER);
    Invoke([this] { InstantiateBall(); }, NEXT_BALL_DELAY);
}

void Player::InstantiateBall() {
    if (!m_Camera) {
        engine::Log::Warning("The thrower has no camera to hand a ball out in front of");
        return;
    }
    if (!ballPrefab) {
        engine::Log::Error("The thrower has no ball to hand out");
        return;
    }
    // Near the camera; the next frame moves it to the hold position.
    const engine::Transform& camera = m_Camera->transform();
    const glm::vec3 position =
        camera.position() + camera.forward() * BALL_DISTANCE_FLOOR + camera.up() * BALL_HEIGHT_FLOOR;

    // A ball entity takes the scene's scale when it attaches, on every phone; scaling it here as well
    // would shrink the thrower's own ball twice.
    engine::GameObject* ballObject = nullptr;
    if (ShotNetworking* networking = RunningShotNetworking(engine()))
        ballObject = networking->CreateEntity(ballPrefab, position, glm::quat(1, 0, 0, 0));
    if (!ballObject) {
        ballObject = &engine().Instantiate(ballPrefab, position);
        ballObject->transform().localScale *= m_sceneSize;
    }

    auto* ball = ballObject->GetComponent<BasketBall>();
    if (!ball) {
        engine::Log::Error("The ball template '" + ballPrefab.name + "' carries no BasketBall");
        engine().Destroy(ballObject);
        return;
    }
    if (playerHoopHelper) playerHoopHelper->ball = ball;
    Invoke([this] { ActivateBallCombo(); }, COMBO_ACTIVATION_TIME);
    holdingBall = true;
    currentBall = ball;
    ball->PlayRandomCatchSound();
}

void Player::ActivateBallCombo() {
    if (serialBasketCount == 0) return;
    BasketBall* ball = currentBall.get();
    if (!ball) return;
    // Every phone's copy of the ball turns into a combo ball through the event.
    if (IsMultiplayer(gameMode)) {
        if (ShotNetworking* networking = RunningShotNetworking(engine())) {
            networking->SendActivateComboEvent(ball->gameObject(), serialBasketCount);
            return;
        }
    }
    ball->TryComboActivation(serialBasketCount);
}

void Player::DeactivateTooCloseToHoopPanel() {
    if (tooCloseToHoopPanel) tooCloseToHoopPanel->SetActive(false);
}

void Player::EndStreak() {
    serialBasketCount = 0;
    if (BasketBall* ball = currentBall.get()) ball->EndCombo();
}

void Player::OnDestroy() {
    if (!swipeRecognizer_) return;
    if (auto* gestures = engine().FindSystem<engine::Gestures>()) gestures->Remove(swipeRecognizer_);
    swipeRecognizer_.reset();
}

float Player::SizeVelocityFactor() const {
    if (m_sceneSize == SceneSizes::Table) return TABLE_SIZE_VELOCITY_FACTOR;
    if (m_sceneSize == SceneSizes::Floor) return FLOOR_SIZE_VELOCITY_FACTOR;
    return 1.0f;
}

// Any other scene size holds the ball as outdoors.
float Player::BallDistance() const {
    if (m_sceneSize == SceneSizes::Table) return BALL_DISTANCE_TABLE;
    if (m_sceneSize == SceneSizes::Floor) return BALL_DISTANCE_FLOOR;
    return BALL_DISTANCE_OUTDOOR;
}

float Player::BallHeight() const {
    if (m_sceneSize == SceneSizes::Table) return BALL_HEIGHT_TABLE;
    if (m_sceneSize == SceneSizes::Floor) return BALL_HEIGHT_FLOOR;
    return BALL_HEIGHT_OUTDOOR;
}

} // namespace game
