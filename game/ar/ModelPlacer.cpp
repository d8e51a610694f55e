/*
 * Creates the level's hoop, keeps moving it with the player's aim and fixes it when the placement
 * is confirmed. Update drives PlacementStep each frame except on a client, and the flags
 * isModelCreated and isModelPlaced decide whether that step creates, moves or does nothing. In air
 * mode the hoop hangs in front of the camera; otherwise creation needs a tracking hit.
 * FinishPlacement is refused until CreateModel has succeeded, and ResetPlacement opens the cycle
 * again.
 */
#include "game/ar/ModelPlacer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "game/ar/ARRootTemplates.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/HoopAirModeAdapter.h"
#include "platform/net/NetworkSession.h"

#include <limits>
#include <sstream>

namespace game {
namespace {

// Default stream formatting keeps the log short: 0.1f gives "0.1", where std::to_string would give
// "0.100000".
std::string FloatText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

void ModelPlacer::Awake() {
    TakeCurrentLevelHoop();
    // Copied once: Start writes only the tracker's mode, so this member keeps the value it had at
    // Awake.
    gameMode = GameStateTracker::gameMode;
    if (!FindRootCamera()) {
        // The other platform's placer: gone before it runs, so it never places.
        engine().DestroyNow(&gameObject());
    }
}

void ModelPlacer::Start() {
    const auto* session = engine().Service<platform::NetworkSession>();
    if (session && session->IsRunning())
        GameStateTracker::gameMode = session->IsServer() ? GameMode::Server : GameMode::Client;
}

void ModelPlacer::Update() {
    if (gameMode == GameMode::Client) {
        // A joining phone never places: its hoop comes with the shared anchor.
        RemovePlaneVisualizer();
        // Both removals run every frame on a client, so they must stay harmless when repeated.
        RemovePointCloud();
        return;
    }
    PlacementStep();
}

void ModelPlacer::OnDestroy() {
    UnregisterRotateGesture();
}

// Once a hoop exists outside air mode, a multiplayer game goes on using HitTest, while a single
// player's hoop follows the physics ray of PhysicsMove.
void ModelPlacer::PlacementStep() {
    if (isModelPlaced) return;
    if (!airModeOn) {
        if (!isModelCreated)
            HitTest();
        else if (IsMultiplayer(GameStateTracker::gameMode))
            HitTest();
        else
            PhysicsMove();
    }
    if (!isModelPlaced && airModeOn) {
        if (!isModelCreated) CreateModel(nullptr);
        MoveModel(nullptr);
    }
}

// Centred across and a third of the way up from the bottom: a 1080 × 2340 screen gives (540, 780).
glm::vec2 ModelPlacer::AimPoint() const {
    const engine::Screen& screen = engine().screen();
    return {float(screen.width / 2), float(screen.height) / 3.0f};
}

// The hit may be null only in air mode. Every early return leaves isModelCreated false, so a later
// PlacementStep tries again.
void ModelPlacer::CreateModel(const platform::TrackableHit* hit) {
    if (!BeginCreate(hit)) return;
    engine::Camera* camera = RootCamera();
    if (!camera || (!airModeOn && !hit)) return;
    if (!modelToBePlaced) {
        engine::Log::Error("No hoop to place: no level has been chosen");
        return;
    }
    engine::Log::Info("Creating model");
    const float sceneSize = GameStateTracker::sceneSize;
    const engine::Transform& view = camera->transform();
    engine::GameObject* model = nullptr;
    if (airModeOn) {
        // The distance shrinks with the scene: a place distance of 2 at scene size 0.5 puts the
        // hoop 1 unit ahead.
        const glm::vec3 position = view.position() + view.forward() * airModePlaceDistance * sceneSize;
        model = &engine().Instantiate(modelToBePlaced, position);
    } else {
        model = &engine().Instantiate(modelToBePlaced, hit->pose.position, hit->pose.rotation);
        if (infinitePlane) engine().Instantiate(infinitePlane, hit->pose.position, hit->pose.rotation);
    }
    placedModel = model;
    model->transform().localScale = glm::vec3(sceneSize);
    if (auto* hoop = model->GetComponentInChildren<Hoop>()) {
        hoop->RefreshRim();
        hoop->RefreshFlag();
    }
    // Facing the player and upright: the target is at the hoop's own height.
    const glm::vec3 eye = view.position();
    model->transform().LookAt({eye.x, model->transform().position().y, eye.z});
    OnModelCreated(*model);
    isModelCreated = true;
    modelPlacementState = ModelPlacementState::UserPlacingModel;
    RegisterRotateGesture();
    RemovePointCloud();
    // PhysicsMove casts its ray from this object and does nothing while it is null.
    ARCamera = engine().FindWithTag(AR_CAMERA_TAG);
    RemovePointCloud();
}

void ModelPlacer::MoveModel(const platform::TrackableHit* hit) {
    engine::GameObject* model = placedModel.get();
    engine::Camera* camera = RootCamera();
    if (!model || !camera) return;
    const float sceneSize = GameStateTracker::sceneSize;
    if (airModeOn) {
        const float offset = HoopAirModeAdapter::AdaptHoop(*model);
        engine::Log::Debug("verticalOffset: " + FloatText(offset));
        // The backboard, not the hoop's foot, sits at the centre of the view.
        const glm::vec3 centre = camera->ViewportToWorldPoint({0.5f, 0.5f, sceneSize * airModePlaceDistance});
        // The offset is scaled like the model: an offset of 3 at scene size 0.5 lowers the hoop by
        // 1.5.
        model->transform().SetPosition(centre - glm::vec3(0.0f, offset * sceneSize, 0.0f));
        return;
    }
    if (!hit || !MoveAccepts(*hit)) return;
    HoopAirModeAdapter::ReactivateHoop(*model);
    model->transform().SetPosition(hit->pose.position);
    KeepMovedHit(*hit);
}

// The hoop moves only where the ray meets a collider tagged INFINITE_PLANE_TAG; with no such hit
// it stays put.
void ModelPlacer::PhysicsMove() {
    engine::GameObject* model = placedModel.get();
    engine::GameObject* camera = ARCamera.get();
    if (!model || !camera) return;
    const engine::Transform& view = camera->transform();
    raycastHits = engine().System<engine::PhysicsWorld>().RaycastAll(
        view.position(), view.forward() + AIM_DROP, std::numeric_limits<float>::infinity());
    // The last qualifying hit wins.
    for (const engine::RaycastHit& hit : raycastHits)
        if (hit.collider && hit.collider->gameObject().tag == INFINITE_PLANE_TAG)
            model->transform().SetPosition(hit.point);
}

void ModelPlacer::RegisterRotateGesture() {
    // A hoop created again after ResetPlacement would otherwise leave two recognizers turning it.
    UnregisterRotateGesture();
    panRecognizer = engine().System<engine::Gestures>().AddPan();
    panRecognizer->minimumDistanceCm = ROTATE_MINIMUM_CM;
    rotateConnection_ = panRecognizer->changed.Connect([this](const engine::PanEvent& pan) { Rotate(pan); });
}

// Does nothing without a recognizer. OnDestroy needs it because the listener captures this.
void ModelPlacer::UnregisterRotateGesture() {
    if (!panRecognizer) return;
    rotateConnection_.Disconnect();
    engine().System<engine::Gestures>().Remove(panRecognizer);
    panRecognizer.reset();
}

void ModelPlacer::Rotate(const engine::PanEvent& pan) {
    if (engine::GameObject* model = placedModel.get()) {
        // Pixels times centimetres makes the turn grow with the square of the drag: 10 px and 0.2
        // cm give -2 × ROTATION_VELOCITY degrees, twice that drag gives -8 ×.
        const float degrees =
            -(pan.deltaTranslation.x * glm::length(pan.deltaTranslationCm) * ROTATION_VELOCITY);
        engine::Transform& t = model->transform();
        t.localRotation =
            t.localRotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    engine::Log::Debug("rotation recognizer fired: " + panRecognizer->Description());
}

void ModelPlacer::FinishPlacement() {
    if (!isModelCreated) {
        // Nothing to fix yet: confirming now would start the round without a hoop.
        engine::Log::Warning("Placement not finished: no hoop has been created yet");
        return;
    }
    LogFinishing();
    RemovePlaneVisualizer();
    engine::GameObject* model = placedModel.get();
    if (model) {
        // Read before the server destroys its model below, so the pose outlives the object.
        modelRotation = model->transform().rotation();
        modelPosition = model->transform().position();
    }
    if (gameMode == GameMode::Server && model) engine().Destroy(model);
    UnregisterRotateGesture();
    isModelPlaced = true;
    modelPlacementState = ModelPlacementState::ModelIsPlaced;
}

void ModelPlacer::TakeCurrentLevelHoop() {
    if (GameStateTracker::levelData) modelToBePlaced = GameStateTracker::levelData->hoop;
}

// Only the state is reset: the old model is not destroyed here, and placedModel refers to it until
// CreateModel replaces it.
void ModelPlacer::ResetPlacement() {
    isModelCreated = false;
    isModelPlaced = false;
    modelPlacementState = ModelPlacementState::SearchingPlane;
}

} // namespace game
