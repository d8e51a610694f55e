#pragma once
// The AR session object of an AR root: it starts the tracking service's session with its configuration
// when it first runs, pauses it while switched off and ends it when destroyed. Its scene object is the
// tracking frame's place in the world: the AR camera moves below it, and moving the object shifts the
// whole AR world (the shared anchor's world-origin shift does this). The world-space calls below go
// through that mapping.
#include "engine/core/Component.h"
#include "platform/ar/ARSessionConfig.h"
#include "platform/ar/ARSessionStatus.h"
#include "platform/ar/Pose.h"
#include "platform/ar/TrackableHit.h"

#include <glm/glm.hpp>
#include <optional>

namespace platform {
class ARTrackingService;
}

namespace game {

class ARTrackingSession : public engine::Component {
public:
    explicit ARTrackingSession(platform::ARSessionConfig config = {}) : sessionConfig(config) {}

    /// What the session is started with; kept so that a restart can hand it to the new session object.
    platform::ARSessionConfig sessionConfig;

    /// The platform's AR tracking service; null when the application provides none.
    platform::ARTrackingService* Service() const;
    /// The service's status while this object's session runs; None otherwise.
    platform::ARSessionStatus status() const;

    /// A tracking-frame pose in world space, and back.
    platform::Pose ToWorld(const platform::Pose& tracking) const;
    platform::Pose ToTracking(const platform::Pose& world) const;
    /// A tracking-frame point in world space.
    glm::vec3 ToWorld(const glm::vec3& tracking) const;
    /// The service's hit test at a screen point (pixels, origin bottom left), with the hit's pose in
    /// world space; none without a running session.
    std::optional<platform::TrackableHit> Raycast(const glm::vec2& screenPoint,
                                                  platform::TrackableHitFlags filter) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool runsSession_ = false;
};

} // namespace game
