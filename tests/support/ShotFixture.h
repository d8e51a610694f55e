#pragma once
// A small play scene for shot tests and figures: an engine that runs one physics step per frame, a hoop
// model at a pose and scale, the ARCore root with its camera, the thrower with the player marker, and the
// Free Style round, which keeps the score, on an in-memory preference store. Helpers aim the camera at
// the rim from a spot, throw with a strength factor or a speed and simulate seconds.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/ar/ARRootTemplates.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/modes/FreeStyleGamePlayController.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/HoopTemplates.h"
#include "game/scenes/SelfTemplate.h"
#include "game/shot/BasketBall.h"
#include "game/shot/Player.h"

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace shot_testing {

/// Records the names of the trigger volumes its object enters, in order.
struct TriggerRecorder : engine::Component {
    std::vector<std::string> entered;
    void OnTriggerEnter(engine::Collider& other) override { entered.push_back(other.gameObject().name()); }
};

/// Records the names of the objects its object comes into solid contact with, in order.
struct ContactRecorder : engine::Component {
    std::vector<std::string> touched;
    void OnCollisionEnter(const engine::Collision& c) override {
        if (c.gameObject) touched.push_back(c.gameObject->name());
    }
};

/// The thrower's minimum horizontal distance to the rim at a scene size, world units.
inline float MinimumDistance(float sceneSize) {
    using Helper = game::PlayerHoopHelper;
    if (sceneSize == game::SceneSizes::Table) return Helper::MIN_DISTANCE_TO_HOOP_TABLE;
    if (sceneSize == game::SceneSizes::Floor) return Helper::MIN_DISTANCE_TO_HOOP_FLOOR;
    return Helper::MIN_DISTANCE_TO_HOOP_OUTDOOR;
}

/// How far ahead of the camera the thrower holds the ball at a scene size, at most, horizontally: a
/// camera this much farther out than the minimum distance may throw.
inline float HoldReach(const game::Player& thrower, float sceneSize) {
    if (sceneSize == game::SceneSizes::Table) return thrower.BALL_DISTANCE_TABLE * 1.2f;
    if (sceneSize == game::SceneSizes::Floor) return thrower.BALL_DISTANCE_FLOOR * 1.2f;
    return thrower.BALL_DISTANCE_OUTDOOR * 1.2f;
}

struct ShotOptions {
    float sceneSize = game::SceneSizes::Outdoor;
    game::LevelNames level = game::LevelNames::LEVEL_CLASSIC_JUNIOR;
    game::GameMode mode = game::GameMode::FreeStyle;
    game::BallType ball = game::BallType::Classic;
    game::GameState gameState = game::GameState::Navigating;
    /// Runs on the engine before anything starts: provides services such as a network session.
    std::function<void(engine::Engine&)> beforeStart = {};
    glm::vec3 hoopPosition{0.0f};
    float hoopYawDegrees = 0.0f;
    uint64_t seed = 1;
};

class ShotFixture {
public:
    engine::Engine engine;
    std::shared_ptr<engine::MemoryPrefStore> prefs = std::make_shared<engine::MemoryPrefStore>();
    engine::GameObject* hoopObject = nullptr;
    game::Hoop* hoop = nullptr;
    engine::Camera* camera = nullptr;
    game::Player* player = nullptr;
    game::FreeStyleGamePlayController* round = nullptr;
    float sceneSize;

    explicit ShotFixture(const ShotOptions& options = {})
        : engine(options.seed), sceneSize(options.sceneSize) {
        game::GameStateTracker::Reset();
        game::GameStateTracker::sceneSize = options.sceneSize;
        game::GameStateTracker::gameMode = options.mode;
        game::GameStateTracker::gameState = options.gameState;
        if (options.beforeStart) options.beforeStart(engine);
        engine::PlayerPrefs::SetStore(prefs);
        engine.fixedFrameTime = engine.time().fixedDeltaTime;

        engine.Instantiate(game::ARCoreRootTemplate());
        camera = game::FindARCoreCamera(engine);

        const glm::quat yaw = glm::angleAxis(glm::radians(options.hoopYawDegrees), glm::vec3(0, 1, 0));
        hoopObject = &engine.Instantiate(game::HoopTemplate(options.level), options.hoopPosition, yaw);
        hoopObject->transform().localScale = glm::vec3(options.sceneSize);
        hoop = hoopObject->GetComponent<game::Hoop>();
        hoop->RefreshRim();
        hoop->RefreshFlag();

        auto& thrower = engine.CreateObject("Player");
        player = &thrower.AddComponent<game::Player>();
        player->ballPrefab = game::BallTemplate(options.ball);
        player->selfPrefab = game::SelfTemplate();
        player->isBallSelectionComplete = true;
        round = &engine.CreateObject("Round").AddComponent<game::FreeStyleGamePlayController>();

        AimAtRim(4.0f * game::RIM_HEIGHT * options.sceneSize * 0.5f, DefaultCameraHeight());
        WaitForBall();
    }

    ~ShotFixture() {
        engine::PlayerPrefs::SetStore(nullptr);
        game::GameStateTracker::Reset();
    }
    ShotFixture(const ShotFixture&) = delete;
    ShotFixture& operator=(const ShotFixture&) = delete;

    engine::GameObject& Pass1() const { return *hoop->rim->FindChild(game::Hoop::PASS1); }
    engine::GameObject& Pass2() const { return *hoop->rim->FindChild(game::Hoop::PASS2); }
    /// The hoop's front: the horizontal direction from the rim towards the player at bearing 0.
    glm::vec3 Front() const { return hoopObject->transform().forward(); }

    /// Where a player holds the phone: standing outdoors and over a floor hoop, seated at a table;
    /// metres above the hoop's ground.
    float DefaultCameraHeight() const {
        if (sceneSize == game::SceneSizes::Table) return 0.42f;
        if (sceneSize == game::SceneSizes::Floor) return 1.4f;
        return 1.5f;
    }

    /// Puts the camera at a horizontal distance (world units) from the rim's entry, turned by bearing
    /// degrees about the rim from the hoop's front, at a height above the hoop's ground, looking at the
    /// entry (no roll).
    void AimAtRim(float distance, float height, float bearingDegrees = 0.0f) {
        const glm::vec3 target = Pass1().transform().position();
        const glm::vec3 away =
            glm::angleAxis(glm::radians(bearingDegrees), glm::vec3(0, 1, 0)) * glm::normalize(Front());
        glm::vec3 spot = target + away * distance;
        spot.y = hoopObject->transform().position().y + height;
        camera->transform().SetPosition(spot);
        camera->transform().LookAt(target);
    }

    /// Steps until the thrower holds a ball that is not thrown (at most 3 s); one more frame holds it
    /// in front of the camera. False when no ball came.
    bool WaitForBall() {
        const bool ready = engine.RunUntil(
            [&] { return player->holdingBall && player->currentBall && !player->currentBall->isThrown; },
            150);
        engine.Step(engine.fixedFrameTime);
        return ready;
    }

    game::BasketBall* Ball() const { return player->currentBall.get(); }

    /// The thrower's size factor: a strength factor of 1 throws at initialVelocity × this.
    float SizeFactor() const {
        if (sceneSize == game::SceneSizes::Table) return game::Player::TABLE_SIZE_VELOCITY_FACTOR;
        if (sceneSize == game::SceneSizes::Floor) return game::Player::FLOOR_SIZE_VELOCITY_FACTOR;
        return 1.0f;
    }
    void Throw(float velocityFactor) { player->ThrowBall(velocityFactor); }
    /// Throws with the strength factor whose own speed is speed (world units per second).
    void ThrowAtSpeed(float speed) { Throw(speed / (player->initialVelocity * SizeFactor())); }
    /// The assisted speed for the ball in hand from where the camera stands.
    float NecessarySpeed() const {
        return player->playerHoopHelper->CalculateNecessaryVelocityForScore(90.0f -
                                                                            game::Player::BALL_THROW_ANGLE);
    }
    void Simulate(double seconds) { engine.Run(seconds); }

    /// A ball of the thrower's kind already in flight at a world point with a velocity, as if thrown.
    game::BasketBall& SpawnFlyingBall(const glm::vec3& position, const glm::vec3& velocity) {
        auto& object = engine.Instantiate(player->ballPrefab, position);
        object.transform().localScale = glm::vec3(sceneSize);
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.SetMass(sceneSize * player->messOfBall);
        body.SetVelocity(velocity);
        auto& ball = *object.GetComponent<game::BasketBall>();
        ball.BallHasThrown();
        return ball;
    }
};

} // namespace shot_testing
