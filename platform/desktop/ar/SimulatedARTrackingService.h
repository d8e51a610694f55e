#pragma once
// The AR tracking service as the desktop, the bots and the tests stand in for ARCore and ARKit: a phone
// in a simulated room. Whoever drives the phone (the desktop's walking camera, a bot, a test) sets its
// pose in the room; at every frame start the service turns it into the camera's pose in the session's
// tracking frame, finds the feature points the camera sees and grows the planes.
//
// Each session's tracking frame is a random gravity-aligned pose in the room (drawn from the seed), as a
// real phone's origin is wherever the session happened to start; so shifting the world origin onto a
// shared anchor is real work here, and can be checked. Cloud anchors live in a store shared by the
// phones of the process.
#include "platform/ar/ARTrackingService.h"
#include "platform/ar/CloudAnchorStore.h"
#include "platform/desktop/ar/FeaturePointCells.h"
#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"
#include "platform/desktop/ar/SimulatedPlaneTracker.h"
#include "platform/desktop/ar/SimulatedRoom.h"

#include "engine/core/Random.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace engine {
class Engine;
}

namespace platform {

/// How the simulated phone behaves. Seconds, metres and degrees.
struct SimulatedARSettings {
    uint64_t seed = 1;                 ///< draws the tracking frames' origins
    float verticalFieldOfView = 60.0f; ///< of the camera picture
    double initializingSeconds = 0.3;  ///< from a session start to tracking
    float featureRange = 5.0f;         ///< feature points farther away are not seen
    PlaneFindingSettings planeFinding;
    /// From a hosting request to its answer: drawn per request between the two.
    double cloudHostMinSeconds = 1.0, cloudHostMaxSeconds = 3.0;
    /// How long the camera must have seen the anchor's surroundings before a resolve finds it; also the
    /// soonest any resolve is answered.
    double cloudResolveSeconds = 1.0;
    /// The anchor's surroundings are seen when the anchor lies in view and at most this far away.
    float cloudResolveSightRange = 4.0f;
    /// A resolve whose anchor was not seen for long enough by then gives up
    /// (ErrorResolvingLocalizationNoMatch).
    double cloudResolveGiveUpSeconds = 10.0;
    /// Largest error of a resolved anchor's place in the room: metres, and degrees about any axis.
    float cloudResolveMaxErrorMetres = 0.01f;
    float cloudResolveMaxErrorDegrees = 0.5f;
    bool cameraPermissionGranted = true;
    /// Where the phone starts in the room (1.4 m up, 2 m from the table, looking at it).
    Pose devicePose{{0.0f, 1.4f, -2.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
};

class SimulatedARTrackingService final : public ARTrackingService {
public:
    /// A feature point is hit when it lies within this slope of the ray (about one degree).
    static constexpr float FEATURE_HIT_SLOPE = 0.0175f;
    /// Nearest depth at which the camera sees anything, metres.
    static constexpr float NEAR_DEPTH = 0.05f;
    /// A tracking frame's origin lies within ±ORIGIN_SPREAD metres of the room's centre in x and z.
    static constexpr float ORIGIN_SPREAD = 2.0f;
    static constexpr float ORIGIN_MAX_HEIGHT = 1.5f;

    using CloudOpener = std::function<std::unique_ptr<CloudAnchorStore>()>;

    /// room and store are shared with the other phones of the process; the engine supplies the screen.
    SimulatedARTrackingService(const engine::Engine& engine, SimulatedARSettings settings,
                               std::shared_ptr<const SimulatedRoom> room, SimulatedCloudAnchorStore& store);
    ~SimulatedARTrackingService() override;

    /// Hosts and resolves in the cloud open makes (a relay's) instead of the store it was built with;
    /// opened with the first cloud request, so a phone that never shares an anchor never reaches it.
    void UseCloud(CloudOpener open);

    // ARTrackingService
    void StartSession(const ARSessionConfig& config) override;
    void StopSession() override;
    void SetSessionPaused(bool paused) override;
    bool HasSession() const override { return hasSession_; }
    ARSessionStatus status() const override;
    const ARSessionConfig& sessionConfig() const override { return config_; }
    Pose cameraPose() const override;
    float verticalFieldOfView() const override { return settings_.verticalFieldOfView; }
    std::optional<TrackableHit> Raycast(const glm::vec2& screenPoint,
                                        TrackableHitFlags filter) const override;
    const std::vector<DetectedPlane>& planes() const override { return planes_; }
    const std::vector<FeaturePoint>& pointCloud() const override { return pointCloud_; }
    std::optional<AnchorId> CreateAnchor(const Pose& pose, TrackableId trackable = NO_TRACKABLE) override;
    std::optional<Pose> AnchorPose(AnchorId anchor) const override;
    void RemoveAnchor(AnchorId anchor) override;
    void HostCloudAnchor(AnchorId anchor, CloudAnchorCallback done) override;
    void ResolveCloudAnchor(const std::string& cloudAnchorId, CloudAnchorCallback done) override;

    // --- the driver's side ---
    /// The phone's pose in the room; its local z is where the camera looks. A pose that is not all
    /// numbers is refused (logged).
    void SetDevicePose(const Pose& roomPose);
    const Pose& devicePose() const { return device_; }
    void SetCameraPermissionGranted(bool granted) { settings_.cameraPermissionGranted = granted; }
    /// A scripted status for as long as a session runs (a test's lost tracking or fatal error);
    /// nullopt hands the status back to the simulation.
    void SetStatusOverride(std::optional<ARSessionStatus> status) { override_ = status; }
    /// The next cloud request answers with this response instead of its natural outcome (in order when
    /// queued several times); Success leaves the natural outcome.
    void QueueCloudResponse(CloudServiceResponse response) { scriptedResponses_.push_back(response); }
    /// Runs at every frame start: session time, the camera, the point cloud, the planes and the due
    /// cloud answers. now: game time in seconds.
    void Tick(double now);

    // --- reading (front ends and tests) ---
    const SimulatedRoom& room() const { return *room_; }
    /// The running session's tracking frame as a pose in the room.
    const Pose& trackingOrigin() const { return origin_; }
    /// Sessions started so far.
    int sessionsStarted() const { return sessionsStarted_; }

private:
    struct Anchor {
        Pose roomPose;
        TrackableId trackable = NO_TRACKABLE;
    };
    struct CloudRequest {
        int64_t id = 0;
        bool hosting = true;
        AnchorId anchor = NO_ANCHOR;
        std::string cloudId;
        CloudAnchorCallback done;
        double askedAt = 0;
        double dueTime = 0; // hosting: when the upload is done and the cloud is asked
        int64_t requestedAtTick = 0;
        int64_t session = 0;
        std::optional<CloudServiceResponse> scripted;
        bool askedCloud = false;
        std::optional<CloudAnchorAnswer> cloudAnswer;
        double seenSeconds = 0; // resolving: how long the anchor's surroundings were in view
    };
    void EndSession();
    /// The point lies inside a detected plane's polygon on its own surface.
    bool OnDetectedPlane(const SimulatedFeaturePoint& point) const;
    void UpdateFrame(double dt);
    /// The detected planes from the tracked rectangles, in the tracking frame.
    void MakePlanes();
    /// The room's feature points the camera sees, and their tracking-frame records.
    void FindVisiblePoints();
    CloudAnchorStore& Cloud();
    void AskCloud(CloudRequest& request);
    /// Why the service turns the request down whatever the cloud says; none when it does not.
    std::optional<CloudServiceResponse> Refusal(const CloudRequest& request) const;
    /// The answer to give now; none while the request waits.
    std::optional<CloudAnchorResult> Answer(CloudRequest& request, double dt);
    std::optional<CloudAnchorResult> AnswerResolve(CloudRequest& request, double dt);
    /// The room pose with the resolve's drawn error.
    Pose WithResolveError(const Pose& roomPose);
    /// The room point lies in the camera's view within the resolve's sight range.
    bool SeesSurroundings(const glm::vec3& roomPoint) const;
    void DeliverDueAnswers(double dt);
    void QueueRequest(CloudRequest request);
    Pose ToTracking(const Pose& roomPose) const { return Compose(Inverse(origin_), roomPose); }
    Pose ToRoom(const Pose& trackingPose) const { return Compose(origin_, trackingPose); }
    bool IsVisibleTrackable(TrackableId id) const;

    const engine::Engine& engine_;
    SimulatedARSettings settings_;
    std::shared_ptr<const SimulatedRoom> room_;
    CloudOpener openCloud_;
    std::unique_ptr<CloudAnchorStore> cloud_;
    engine::Random random_;
    engine::Random cloudRandom_; // the cloud's own draws, so that they leave the tracking frames alone
    SimulatedPlaneTracker tracker_;

    Pose device_;
    Pose camera_; // room space, as of the last tracked frame
    Pose origin_;
    bool hasSession_ = false;
    bool paused_ = false;
    double sessionSeconds_ = 0;
    int64_t session_ = 0; // generation of the running session
    int sessionsStarted_ = 0;
    ARSessionConfig config_;
    std::optional<ARSessionStatus> override_;

    // What the visible points were worked out for: the room's points never move, so while none of this
    // changes (a phone held still) the last frame's points are seen again.
    struct View {
        Pose camera, origin;
        int screenWidth = 0, screenHeight = 0;
        bool operator==(const View&) const;
    };
    std::optional<View> seenView_; // none when the points were cleared
    FeaturePointCells cells_;
    std::vector<int> visiblePoints_; // indices into the room's feature points
    std::vector<FeaturePoint> pointCloud_;
    std::vector<DetectedPlane> planes_;
    // What planes_ was made from: while the tracked rectangles and the tracking frame stay the same bit
    // for bit (grown planes under a phone held still), so do the planes. None once they were cleared.
    struct PlanesSource {
        std::vector<TrackedSurfacePlane> tracked;
        Pose origin;
    };
    std::optional<PlanesSource> planesMadeFrom_;
    TrackableId nextPlaneId_;
    std::map<AnchorId, Anchor> anchors_;
    AnchorId nextAnchorId_ = 1;

    std::vector<CloudRequest> requests_;
    int64_t nextRequestId_ = 1;
    std::deque<CloudServiceResponse> scriptedResponses_;
    double now_ = 0;
    bool ticked_ = false;
    int64_t ticks_ = 0;
};

/// Creates the simulated service, owned and ticked by the engine's DesktopServiceHost, and provides it
/// as ARTrackingService. Without a room the standard room is used; without a store the process's.
SimulatedARTrackingService& ProvideSimulatedARTracking(engine::Engine& engine,
                                                       const SimulatedARSettings& settings = {},
                                                       std::shared_ptr<const SimulatedRoom> room = nullptr,
                                                       SimulatedCloudAnchorStore* store = nullptr);

} // namespace platform
