/*
 * Carries the tracked camera pose through the parent session's mapping into this object's world
 * transform, so moving the session object moves the camera with it. A missing link in that chain
 * ends the frame's work early.
 */
#include "game/ar/ARPoseDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/ar/ARTrackingSession.h"
#include "platform/ar/ARTrackingService.h"

namespace game {

void ARPoseDriver::Update() {
    auto* session = gameObject().GetComponentInParent<ARTrackingSession>();
    if (!session || !session->isActiveAndEnabled()) return;
    auto* service = session->Service();
    if (!service || session->status() == platform::ARSessionStatus::None) return;
    const platform::Pose world = session->ToWorld(service->cameraPose());
    transform().SetPosition(world.position);
    transform().SetRotation(world.rotation);
    // The camera component is optional: without one the pose is still applied.
    if (auto* camera = GetComponent<engine::Camera>()) camera->fieldOfView = service->verticalFieldOfView();
}

} // namespace game
