/*
 * Places the hoop from a plane raycast and hangs it below an anchor. Awake builds the helper that
 * HitTest and OnModelCreated dereference, so it has to run before them. BeginCreate stores the
 * pose at which OnModelCreated makes the anchor, so it must come first of those two.
 */
#include "game/ar/ModelPlacerARKit.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/ar/ARAnchor.h"
#include "game/ar/ARKitPlaneGenerator.h"
#include "game/ar/ARKitPointCloudParticles.h"
#include "game/ar/ARKitRoot.h"

namespace game {

void ModelPlacerARKit::Awake() {
    ModelPlacer::Awake();
    m_ARKit.emplace(engine());
    arkitCamera = FindRootCamera();
}

engine::Camera* ModelPlacerARKit::FindRootCamera() const {
    auto* root = engine().FindObjectOfType<ARKitRoot>();
    return root ? root->gameObject().GetComponentInChildren<engine::Camera>(true) : nullptr;
}

void ModelPlacerARKit::HitTest() {
    engine::Camera* camera = RootCamera();
    if (!camera) return;
    const glm::vec2 aim = AimPoint();
    const auto [hit, pose] = m_ARKit->RaycastPlane(*camera, aim.x, aim.y);
    if (!hit) return;
    // Only the pose comes from the raycast. The hit is wrapped around it because CreateModel and
    // MoveModel take a TrackableHit; its other fields are constants.
    const platform::TrackableHit planeHit{pose, 0.0f, platform::TrackableKind::Plane, platform::NO_TRACKABLE};
    if (isModelCreated)
        MoveModel(&planeHit);
    else
        CreateModel(&planeHit);
}

bool ModelPlacerARKit::BeginCreate(const platform::TrackableHit* hit) {
    // A null hit resets the pose to the default one, so the anchor is not made at a pose left from
    // an earlier hit.
    currentPose = hit ? hit->pose : platform::Pose{};
    return true;
}

void ModelPlacerARKit::OnModelCreated(engine::GameObject& model) {
    if (ARAnchor* anchor = m_ARKit->CreateAnchor(currentPose)) model.SetParent(&anchor->gameObject());
}

void ModelPlacerARKit::RemovePlaneVisualizer() {
    if (auto* generator = engine().FindObjectOfType<ARKitPlaneGenerator>())
        engine().Destroy(&generator->gameObject());
}

void ModelPlacerARKit::RemovePointCloud() {
    if (auto* particles = engine().FindObjectOfType<ARKitPointCloudParticles>()) {
        particles->ClearParticles();
        engine().Destroy(&particles->gameObject());
    }
}

} // namespace game
