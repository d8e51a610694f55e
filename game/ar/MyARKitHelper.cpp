/*
 * Turns a screen point into a world pose on a found plane, and makes anchor objects for such
 * poses. The raycast uses the session above the given camera and needs it active, while
 * CreateAnchor takes a session found through the engine.
 */
#include "game/ar/MyARKitHelper.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/ar/ARAnchor.h"
#include "game/ar/ARKitSession.h"
#include "platform/ar/ARTrackingService.h"

namespace game {

std::pair<bool, platform::Pose> MyARKitHelper::RaycastPlane(const engine::Camera& camera, float x,
                                                            float y) const {
    if (engine::Application::platform != engine::RuntimePlatform::IPhonePlayer) return {false, {}};
    auto* session = camera.gameObject().GetComponentInParent<ARKitSession>();
    if (!session || !session->isActiveAndEnabled()) return {false, {}};
    const auto hit = session->Raycast({x, y}, platform::TrackableHitFlags::PlaneWithinPolygon);
    if (!hit) return {false, {}};
    return {true, hit->pose};
}

// The result is not null on either path: without a session the object still stands at the pose,
// but its anchor has neither session nor id.
ARAnchor* MyARKitHelper::CreateAnchor(const platform::Pose& pose) {
    auto& object = engine_->CreateObject("User Anchor");
    object.transform().SetPosition(pose.position);
    object.transform().SetRotation(pose.rotation);
    auto& anchor = object.AddComponent<ARAnchor>();
    auto* session = engine_->FindObjectOfType<ARKitSession>();
    if (!session) {
        engine::Log::Warning("User Anchor not tracked: no ARKit session runs");
        return &anchor;
    }
    anchor.session = session;
    // The service works in tracking space, so the world pose is converted first. Without a
    // service, or when it returns no id, anchorId keeps its default.
    if (auto* service = session->Service())
        if (const auto id = service->CreateAnchor(session->ToTracking(pose))) anchor.anchorId = *id;
    return &anchor;
}

} // namespace game
