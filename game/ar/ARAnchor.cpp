/*
 * Keeps an object on a tracked anchor by copying the anchor's pose, converted by the session, into
 * its transform on each update, and removes the anchor when destroyed.
 */
#include "game/ar/ARAnchor.h"

#include "engine/core/Transform.h"
#include "game/ar/ARTrackingSession.h"
#include "platform/ar/ARTrackingService.h"

namespace game {

void ARAnchor::Update() {
    auto* owner = session.get();
    if (!owner || anchorId == platform::NO_ANCHOR) return;
    auto* service = owner->Service();
    if (!service) return;
    // Without a pose the transform stays as last set.
    if (const auto pose = service->AnchorPose(anchorId)) {
        const platform::Pose world = owner->ToWorld(*pose);
        transform().SetPosition(world.position);
        transform().SetRotation(world.rotation);
    }
}

void ARAnchor::OnDestroy() {
    auto* owner = session.get();
    if (!owner || anchorId == platform::NO_ANCHOR) return;
    if (auto* service = owner->Service()) service->RemoveAnchor(anchorId);
}

} // namespace game
