#pragma once
// The AR tracking service of the phone (ARCore on Android, ARKit on iOS): one session at a time with
// its health, the camera's pose, the planes and feature points found, hit tests at screen points, local
// anchors and cloud anchors. Game code reaches it as engine.Service<platform::ARTrackingService>().
//
// Every pose is in the session's tracking frame: gravity-aligned metres whose origin the session picks
// when it starts. The game's session object maps that frame into its world. Everything is called and
// answered on the main thread; cloud-anchor answers come on a later frame.
#include "platform/ar/ARIds.h"
#include "platform/ar/ARSessionConfig.h"
#include "platform/ar/ARSessionStatus.h"
#include "platform/ar/CloudAnchorResult.h"
#include "platform/ar/DetectedPlane.h"
#include "platform/ar/FeaturePoint.h"
#include "platform/ar/Pose.h"
#include "platform/ar/TrackableHit.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ARTrackingService {
public:
    virtual ~ARTrackingService() = default;

    // --- session ---------------------------------------------------------------------------------
    /// Starts a new session, ending the running one: planes, anchors and the tracking frame start
    /// again from nothing, and requests still in flight are answered ErrorRequestCancelled.
    virtual void StartSession(const ARSessionConfig& config) = 0;
    /// Ends the session (status None) with the same clean-up as a restart.
    virtual void StopSession() = 0;
    /// Pauses (status Paused) or resumes the running session; nothing is lost while paused.
    virtual void SetSessionPaused(bool paused) = 0;
    virtual bool HasSession() const = 0;
    virtual ARSessionStatus status() const = 0;
    /// The running session's configuration (the last one while none runs).
    virtual const ARSessionConfig& sessionConfig() const = 0;

    // --- camera ----------------------------------------------------------------------------------
    /// The camera's pose in the tracking frame, as of this frame; kept while not tracking.
    virtual Pose cameraPose() const = 0;
    /// Vertical field of view of the camera picture, degrees.
    virtual float verticalFieldOfView() const = 0;

    // --- trackables ------------------------------------------------------------------------------
    /// The nearest hit of the ray through the screen point (pixels of the engine's screen, origin at
    /// the bottom left) on what filter allows; none while not tracking or for a point that is no number.
    virtual std::optional<TrackableHit> Raycast(const glm::vec2& screenPoint,
                                                TrackableHitFlags filter) const = 0;
    /// Every plane of the session (kept when it is out of view).
    virtual const std::vector<DetectedPlane>& planes() const = 0;
    /// The feature points the camera sees in this frame.
    virtual const std::vector<FeaturePoint>& pointCloud() const = 0;

    // --- anchors ---------------------------------------------------------------------------------
    /// A local anchor at the pose, attached to the trackable when one is given. None (logged) while not
    /// tracking, or when the trackable is no plane of the session or point of this frame's cloud.
    virtual std::optional<AnchorId> CreateAnchor(const Pose& pose, TrackableId trackable = NO_TRACKABLE) = 0;
    /// The anchor's pose; none for an unknown anchor (also every anchor of an ended session).
    virtual std::optional<Pose> AnchorPose(AnchorId anchor) const = 0;
    virtual void RemoveAnchor(AnchorId anchor) = 0;

    // --- cloud anchors ---------------------------------------------------------------------------
    using CloudAnchorCallback = std::function<void(const CloudAnchorResult&)>;
    /// Uploads the local anchor; done runs once, on a later frame. Callers that may be gone by then
    /// capture a stale-safe reference.
    virtual void HostCloudAnchor(AnchorId anchor, CloudAnchorCallback done) = 0;
    /// Finds the cloud anchor in this session and makes a local anchor there; done runs once, on a
    /// later frame.
    virtual void ResolveCloudAnchor(const std::string& cloudAnchorId, CloudAnchorCallback done) = 0;
};

} // namespace platform
