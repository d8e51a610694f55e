/*
 * Ties one session of the tracking service to this component's life. runsSession_ turns true only
 * in Start and gates status, Raycast, pausing and stopping, so an object that never started leaves
 * the service's session alone. The service is looked up on every use and may be null.
 */
#include "game/ar/ARTrackingSession.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/ar/ARTrackingService.h"

namespace game {

platform::ARTrackingService* ARTrackingSession::Service() const {
    return engine().Service<platform::ARTrackingService>();
}

platform::ARSessionStatus ARTrackingSession::status() const {
    auto* service = Service();
    return runsSession_ && service ? service->status() : platform::ARSessionStatus::None;
}

platform::Pose ARTrackingSession::ToWorld(const platform::Pose& tracking) const {
    // Built from position and rotation only; the object's scale does not enter the pose.
    return platform::Compose({transform().position(), transform().rotation()}, tracking);
}

glm::vec3 ARTrackingSession::ToWorld(const glm::vec3& tracking) const {
    return transform().TransformPoint(tracking);
}

platform::Pose ARTrackingSession::ToTracking(const platform::Pose& world) const {
    // Undoes the session object's own pose first: with the object at (1, 0, 0) and unrotated, a
    // world position of (3, 0, 0) becomes (2, 0, 0) in the tracking frame.
    return platform::Compose(platform::Inverse({transform().position(), transform().rotation()}), world);
}

std::optional<platform::TrackableHit> ARTrackingSession::Raycast(const glm::vec2& screenPoint,
                                                                 platform::TrackableHitFlags filter) const {
    auto* service = Service();
    if (!runsSession_ || !service) return std::nullopt;
    std::optional<platform::TrackableHit> hit = service->Raycast(screenPoint, filter);
    if (hit) hit->pose = ToWorld(hit->pose);
    return hit;
}

// Started on the first frame the object is active rather than when it is switched on, so a root that
// is switched off before its first frame (the platform not chosen yet) never starts one.
void ARTrackingSession::Start() {
    auto* service = Service();
    if (!service) {
        engine::Log::Error("AR session not started: the platform has no AR tracking service");
        return;
    }
    service->StartSession(sessionConfig);
    runsSession_ = true;
}

void ARTrackingSession::OnEnable() {
    // An enabling before Start finds no running session and does nothing; later ones resume the
    // session that OnDisable paused.
    if (auto* service = Service(); service && runsSession_) service->SetSessionPaused(false);
}

void ARTrackingSession::OnDisable() {
    if (auto* service = Service(); service && runsSession_) service->SetSessionPaused(true);
}

void ARTrackingSession::OnDestroy() {
    if (auto* service = Service(); service && runsSession_) service->StopSession();
    // From here on status reports None and Raycast returns nothing for this object.
    runsSession_ = false;
}

} // namespace game
