/*
 * Turns an aimed screen point into a placed or moved hoop through the ARCore session's raycast.
 * Awake looks up the camera below the ARCore root, and HitTest does nothing until both that camera
 * and a session are there. A hit that is not on the back of a plane goes to CreateModel while no
 * hoop exists and to MoveModel afterwards. BeginCreate and MoveAccepts hold the plane-only rule,
 * and currentHit keeps the accepted hit.
 */
#include "game/ar/ModelPlacerARCore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/ar/ARCoreRoot.h"
#include "game/ar/ARCoreSession.h"
#include "game/ar/DetectedPlaneGenerator.h"
#include "game/ar/PointCloudVisualizer.h"

namespace game {

void ModelPlacerARCore::Awake() {
    ModelPlacer::Awake();
    arcoreCamera = FindRootCamera();
}

engine::Camera* ModelPlacerARCore::FindRootCamera() const {
    auto* root = engine().FindObjectOfType<ARCoreRoot>();
    return root ? root->gameObject().GetComponentInChildren<engine::Camera>(true) : nullptr;
}

void ModelPlacerARCore::HitTest() {
    auto* session = engine().FindObjectOfType<ARCoreSession>();
    engine::Camera* camera = RootCamera();
    if (!session || !camera) return;
    const auto hit =
        session->Raycast(AimPoint(), platform::TrackableHitFlags::PlaneWithinPolygon |
                                         platform::TrackableHitFlags::FeaturePointWithSurfaceNormal);
    if (!hit) return;
    if (hit->kind == platform::TrackableKind::Plane) {
        const glm::vec3 toCamera = camera->transform().position() - hit->pose.position;
        // The plane's normal is its local up axis turned by the hit's rotation. With a normal of
        // (0, 1, 0) and the camera 1.5 below the hit, the dot product is -1.5 and the hit is
        // dropped; a camera exactly in the plane gives 0 and passes.
        if (glm::dot(toCamera, hit->pose.rotation * glm::vec3(0.0f, 1.0f, 0.0f)) < 0.0f) {
            engine::Log::Info("Hit at back of the current DetectedPlane");
            return;
        }
    }
    if (isModelCreated)
        MoveModel(&*hit);
    else
        CreateModel(&*hit);
}

bool ModelPlacerARCore::BeginCreate(const platform::TrackableHit* hit) {
    // Outside air mode a null hit or a feature point is refused before currentHit is touched. In
    // air mode a null hit is accepted and empties it.
    if (!airModeOn && (!hit || hit->kind != platform::TrackableKind::Plane)) return false;
    currentHit = hit ? std::optional<platform::TrackableHit>(*hit) : std::nullopt;
    return true;
}

bool ModelPlacerARCore::MoveAccepts(const platform::TrackableHit& hit) const {
    return hit.kind == platform::TrackableKind::Plane;
}

void ModelPlacerARCore::RemovePlaneVisualizer() {
    if (auto* generator = engine().FindObjectOfType<DetectedPlaneGenerator>())
        engine().Destroy(&generator->gameObject());
}

void ModelPlacerARCore::RemovePointCloud() {
    if (auto* cloud = engine().FindObjectOfType<PointCloudVisualizer>())
        engine().Destroy(&cloud->gameObject());
}

void ModelPlacerARCore::LogFinishing() {
    engine::Log::Info("Finishing Placement!");
}

} // namespace game
