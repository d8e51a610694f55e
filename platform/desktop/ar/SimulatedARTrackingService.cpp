/*
 * Plays a phone's AR session inside a simulated room. Each Tick moves the clock, takes up the
 * phone's pose, finds the feature points in view, feeds them to the tracker and remakes the planes
 * when they changed; then it answers the cloud requests that are due. Raycast and CreateAnchor
 * work from what the last Tick saw and refuse unless the status is Tracking. Anchors and the
 * camera are kept in room coordinates, and poses are converted to the session's own frame, set by
 * origin_, as they are handed out.
 */
#include "platform/desktop/ar/SimulatedARTrackingService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/desktop/DesktopServiceHost.h"
#include "platform/desktop/ar/InProcessCloudAnchorStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <string>

namespace platform {
namespace {

// Plane ids start above every feature point id of a room, so the two never meet.
constexpr TrackableId PLANE_ID_BASE = TrackableId(1) << 32;
// Gives the cloud's draws a stream of their own from the phone's seed.
constexpr uint64_t CLOUD_SEED_MIX = 0x5bd1e9955bd1e995ull;

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Pose& pose) {
    return IsFinite(pose.position) && std::isfinite(pose.rotation.w) && std::isfinite(pose.rotation.x) &&
           std::isfinite(pose.rotation.y) && std::isfinite(pose.rotation.z) &&
           glm::length(pose.rotation) > 1e-6f;
}

// Bit for bit, so that a value that only compares equal (0 and -0) still makes the planes again.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SamePlanes(const std::vector<TrackedSurfacePlane>& a, const std::vector<TrackedSurfacePlane>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TrackedSurfacePlane& x, const TrackedSurfacePlane& y) {
                          return x.id == y.id && x.surface == y.surface && SameBits(x.min, y.min) &&
                                 SameBits(x.max, y.max);
                      });
}

std::string_view PlaneFindingName(PlaneFindingMode mode) {
    switch (mode) {
    case PlaneFindingMode::Disabled:
        return "disabled";
    case PlaneFindingMode::Horizontal:
        return "horizontal";
    case PlaneFindingMode::HorizontalAndVertical:
        return "horizontal and vertical";
    }
    return "unknown";
}

} // namespace

// The room must not be null, as the tracker and the cells are built from it here. The store is
// only referred to and must outlive its use; the opener runs at the first Cloud() call.
SimulatedARTrackingService::SimulatedARTrackingService(const engine::Engine& engine,
                                                       SimulatedARSettings settings,
                                                       std::shared_ptr<const SimulatedRoom> room,
                                                       SimulatedCloudAnchorStore& store)
    : engine_(engine), settings_(settings), room_(std::move(room)),
      openCloud_([&store] { return std::make_unique<InProcessCloudAnchorStore>(store); }),
      random_(settings.seed), cloudRandom_(settings.seed ^ CLOUD_SEED_MIX),
      tracker_(*room_, settings.planeFinding), device_(settings.devicePose), camera_(settings.devicePose),
      cells_(*room_), nextPlaneId_(PLANE_ID_BASE) {}

SimulatedARTrackingService::~SimulatedARTrackingService() = default;

// Starting over a running session drops its planes, anchors and override first. The raised
// session_ number lets Refusal cancel requests still waiting from an earlier session.
void SimulatedARTrackingService::StartSession(const ARSessionConfig& config) {
    EndSession();
    hasSession_ = true;
    ++session_;
    ++sessionsStarted_;
    config_ = config;
    // A gravity-aligned frame: random place and heading, y stays up.
    origin_.position = {random_.Range(-ORIGIN_SPREAD, ORIGIN_SPREAD), random_.Range(0.0f, ORIGIN_MAX_HEIGHT),
                        random_.Range(-ORIGIN_SPREAD, ORIGIN_SPREAD)};
    origin_.rotation = glm::angleAxis(random_.Range(0.0f, glm::two_pi<float>()), glm::vec3(0.0f, 1.0f, 0.0f));
    camera_ = device_;
    engine::Log::Info("AR session started: planes " + std::string(PlaneFindingName(config.planeFindingMode)) +
                      ", cloud anchors " + (config.cloudAnchorsEnabled ? "on" : "off"));
}

void SimulatedARTrackingService::StopSession() {
    if (!hasSession_) return;
    EndSession();
    engine::Log::Info("AR session ended");
}

// Shared by StartSession and StopSession. nextAnchorId_ is left running, so an id kept from an
// ended session finds no anchor in a later one.
void SimulatedARTrackingService::EndSession() {
    hasSession_ = false;
    paused_ = false;
    sessionSeconds_ = 0;
    override_.reset();
    tracker_.Clear();
    seenView_.reset();
    visiblePoints_.clear();
    pointCloud_.clear();
    planes_.clear();
    planesMadeFrom_.reset();
    anchors_.clear();
    // Requests in flight keep their due time and learn at their answer that the session is gone.
}

void SimulatedARTrackingService::SetSessionPaused(bool paused) {
    if (hasSession_) paused_ = paused;
}

// The first condition that holds wins, so a missing permission hides an override, and an override
// hides a pause. With initializingSeconds at 2, a session clock of 1.9 still gives Initializing
// and 2.0 gives Tracking.
ARSessionStatus SimulatedARTrackingService::status() const {
    if (!hasSession_) return ARSessionStatus::None;
    if (!settings_.cameraPermissionGranted) return ARSessionStatus::ErrorPermissionNotGranted;
    if (override_) return *override_;
    if (paused_) return ARSessionStatus::Paused;
    if (sessionSeconds_ < settings_.initializingSeconds) return ARSessionStatus::Initializing;
    return ARSessionStatus::Tracking;
}

Pose SimulatedARTrackingService::cameraPose() const {
    return ToTracking(camera_);
}

// Only device_ changes here. The camera takes it up at the next tracking Tick, so until then
// raycasts keep using the pose the visible points were found from.
void SimulatedARTrackingService::SetDevicePose(const Pose& roomPose) {
    if (!IsFinite(roomPose)) {
        engine::Log::Error("Simulated phone pose refused: it is not all numbers");
        return;
    }
    device_ = {roomPose.position, glm::normalize(roomPose.rotation)};
}

void SimulatedARTrackingService::Tick(double now) {
    // The first Tick has no earlier time to measure from and gives 0, as does a clock that runs
    // backwards: Ticks at 100 s and 100.5 s give 0 and then 0.5.
    const double dt = ticked_ ? std::max(0.0, now - now_) : 0.0;
    now_ = now;
    ticked_ = true;
    // Counted before the answers go out, so a request made since the last Tick carries a lower
    // number and can be answered in this one.
    ++ticks_;
    if (hasSession_ && !paused_) sessionSeconds_ += dt;
    if (status() == ARSessionStatus::Tracking) {
        UpdateFrame(dt);
    } else {
        // The camera's pose stays as it was; it sees nothing while not tracking.
        seenView_.reset();
        visiblePoints_.clear();
        pointCloud_.clear();
    }
    DeliverDueAnswers(dt);
}

// Compared exactly, so the smallest move looks again. The origin counts because the point cloud is
// kept in the session's frame, and the screen size because it sets the width of the view.
bool SimulatedARTrackingService::View::operator==(const View& o) const {
    auto same = [](const Pose& a, const Pose& b) {
        return a.position == b.position && a.rotation == b.rotation;
    };
    return same(camera, o.camera) && same(origin, o.origin) && screenWidth == o.screenWidth &&
           screenHeight == o.screenHeight;
}

void SimulatedARTrackingService::UpdateFrame(double dt) {
    camera_ = device_;
    const engine::Screen& screen = engine_.screen();
    const View view{camera_, origin_, screen.width, screen.height};
    if (seenView_ != view) {
        FindVisiblePoints();
        tracker_.See(visiblePoints_);
        seenView_ = view;
    }

    tracker_.Update(dt, config_.planeFindingMode, nextPlaneId_);
    // The detected planes depend only on the tracked ones, the origin and the fixed room, so they
    // are remade when one of the first two differs in any bit.
    if (planesMadeFrom_ && SamePlanes(planesMadeFrom_->tracked, tracker_.planes()) &&
        SameBits(planesMadeFrom_->origin.position, origin_.position) &&
        SameBits(planesMadeFrom_->origin.rotation, origin_.rotation))
        return;
    MakePlanes();
    if (!planesMadeFrom_) planesMadeFrom_.emplace();
    planesMadeFrom_->tracked = tracker_.planes();
    planesMadeFrom_->origin = origin_;
}

void SimulatedARTrackingService::MakePlanes() {
    const auto& surfaces = room_->surfaces();
    // Made again in place, so the corner lists keep their room.
    planes_.resize(tracker_.planes().size());
    for (size_t i = 0; i < planes_.size(); ++i) {
        const TrackedSurfacePlane& tracked = tracker_.planes()[i];
        const SimulatedSurface& surface = surfaces[size_t(tracked.surface)];
        DetectedPlane& plane = planes_[i];
        plane.id = tracked.id;
        plane.orientation = surface.orientation;
        plane.centerPose =
            ToTracking({surface.PointAt((tracked.min + tracked.max) * 0.5f), surface.rotation});
        // The extent is the full side, not half: min (-0.5, -1) and max (1.5, 1) give 2 by 2,
        // centred at (0.5, 0) on the surface. The boundary below goes round the same rectangle
        // corner by corner.
        plane.extent = tracked.max - tracked.min;
        plane.boundary.clear();
        for (const glm::vec2& corner : {tracked.min, glm::vec2(tracked.max.x, tracked.min.y), tracked.max,
                                        glm::vec2(tracked.min.x, tracked.max.y)})
            plane.boundary.push_back(TransformPoint(Inverse(origin_), surface.PointAt(corner)));
    }
}

void SimulatedARTrackingService::FindVisiblePoints() {
    const auto& surfaces = room_->surfaces();
    const auto& points = room_->featurePoints();
    const engine::Screen& screen = engine_.screen();
    const float aspect = screen.height > 0 ? float(screen.width) / float(screen.height) : 1.0f;
    const float tanHalfV = std::tan(glm::radians(settings_.verticalFieldOfView) * 0.5f);
    const float tanHalfH = tanHalfV * aspect;
    const glm::quat toCamera = glm::inverse(camera_.rotation);
    // Must come before candidates() is read and must get the same limits the loop tests, or a
    // patch could be ruled out whose points the loop would have kept.
    cells_.Look({camera_.position, toCamera, tanHalfH, tanHalfV, NEAR_DEPTH, settings_.featureRange});
    const Pose toTracking = Inverse(origin_);

    const SimulatedRoom::Sightlines sightlines(*room_, camera_.position);

    visiblePoints_.clear();
    pointCloud_.clear();
    for (int i : cells_.candidates()) {
        const SimulatedFeaturePoint& p = points[size_t(i)];
        const glm::vec3 local = toCamera * (p.position - camera_.position);
        if (local.z <= NEAR_DEPTH || local.z > settings_.featureRange) continue;
        if (std::abs(local.x) > local.z * tanHalfH || std::abs(local.y) > local.z * tanHalfV) continue;
        const SimulatedSurface& surface = surfaces[size_t(p.surface)];
        // A surface is seen from its own side only, and not through another one.
        if (glm::dot(camera_.position - p.position, surface.normal()) <= 0.0f) continue;
        if (sightlines.Occluded(p.position, p.surface)) continue;
        visiblePoints_.push_back(i);
        FeaturePoint seen{p.id, TransformPoint(toTracking, p.position), p.hasNormal,
                          toTracking.rotation * surface.normal()};
        pointCloud_.push_back(seen);
    }
}

std::optional<TrackableHit> SimulatedARTrackingService::Raycast(const glm::vec2& screenPoint,
                                                                TrackableHitFlags filter) const {
    if (status() != ARSessionStatus::Tracking) return std::nullopt;
    // The rejections below are comparisons, and NaN makes each of them false, so a NaN point would
    // pass as a hit instead of missing.
    if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return std::nullopt;
    const engine::Screen& screen = engine_.screen();
    if (screen.width <= 0 || screen.height <= 0) return std::nullopt;
    const float aspect = float(screen.width) / float(screen.height);
    const float tanHalfV = std::tan(glm::radians(settings_.verticalFieldOfView) * 0.5f);
    // Maps 0..width and 0..height to -1..1, then scales to the view at depth 1. On 1920 by 1080
    // with a 60 degree field, the point (1440, 540) gives x = 0.5 * 0.577 * 1.778 = 0.513 and y =
    // 0.
    const glm::vec3 local{(2.0f * screenPoint.x / float(screen.width) - 1.0f) * tanHalfV * aspect,
                          (2.0f * screenPoint.y / float(screen.height) - 1.0f) * tanHalfV, 1.0f};
    const glm::vec3 origin = camera_.position;
    const glm::vec3 direction = glm::normalize(camera_.rotation * local);
    const auto& surfaces = room_->surfaces();

    std::optional<TrackableHit> nearest;
    auto offer = [&](const Pose& roomPose, float distance, TrackableKind kind, TrackableId id) {
        // On a tie the earlier offer stays, and planes are offered first.
        if (nearest && nearest->distance <= distance) return;
        nearest = TrackableHit{ToTracking(roomPose), distance, kind, id};
    };

    if (HasFlag(filter, TrackableHitFlags::PlaneWithinPolygon)) {
        for (const TrackedSurfacePlane& plane : tracker_.planes()) {
            const SimulatedSurface& surface = surfaces[size_t(plane.surface)];
            const glm::vec3 n = surface.normal();
            const float denominator = glm::dot(direction, n);
            if (std::abs(denominator) < 1e-6f) continue;
            // Either face: a camera below a table top still hits it, and the game decides.
            const float t = glm::dot(surface.centre - origin, n) / denominator;
            // The direction has unit length, so t is the distance itself; zero or less lies at or
            // behind the camera.
            if (t <= 0.0f) continue;
            const glm::vec3 point = origin + direction * t;
            const glm::vec2 at = surface.LocalCoordinates(point);
            if (at.x < plane.min.x || at.x > plane.max.x || at.y < plane.min.y || at.y > plane.max.y)
                continue;
            offer({point, surface.rotation}, t, TrackableKind::Plane, plane.id);
        }
    }
    const bool anyPoint = HasFlag(filter, TrackableHitFlags::FeaturePoint);
    if (anyPoint || HasFlag(filter, TrackableHitFlags::FeaturePointWithSurfaceNormal)) {
        const auto& points = room_->featurePoints();
        for (int index : visiblePoints_) {
            const SimulatedFeaturePoint& p = points[size_t(index)];
            if (!anyPoint && !p.hasNormal) continue;
            // A detected plane takes in the feature points it was fitted to, as the real services do.
            if (OnDetectedPlane(p)) continue;
            const glm::vec3 toPoint = p.position - origin;
            const float along = glm::dot(toPoint, direction);
            if (along <= 0.0f) continue;
            // The miss allowed grows with distance, forming a cone round the ray: a slope of 0.05
            // would allow 10 cm at 2 m and 20 cm at 4 m.
            if (glm::length(toPoint - direction * along) > along * FEATURE_HIT_SLOPE) continue;
            const glm::quat rotation =
                p.hasNormal ? surfaces[size_t(p.surface)].rotation : glm::quat(1, 0, 0, 0);
            // The hit sits at the point itself, not on the ray, while its distance is measured
            // along the ray so that it compares with a plane's t.
            offer({p.position, rotation}, along, TrackableKind::FeaturePoint, p.id);
        }
    }
    return nearest;
}

bool SimulatedARTrackingService::OnDetectedPlane(const SimulatedFeaturePoint& point) const {
    const SimulatedSurface& surface = room_->surfaces()[size_t(point.surface)];
    const glm::vec2 at = surface.LocalCoordinates(point.position);
    return std::any_of(tracker_.planes().begin(), tracker_.planes().end(),
                       [&](const TrackedSurfacePlane& plane) {
                           return plane.surface == point.surface && at.x >= plane.min.x &&
                                  at.x <= plane.max.x && at.y >= plane.min.y && at.y <= plane.max.y;
                       });
}

// A plane counts for as long as the tracker holds it, in view or not; a feature point counts only
// while it is among the visible ones.
bool SimulatedARTrackingService::IsVisibleTrackable(TrackableId id) const {
    for (const TrackedSurfacePlane& plane : tracker_.planes())
        if (plane.id == id) return true;
    const auto& points = room_->featurePoints();
    return std::any_of(visiblePoints_.begin(), visiblePoints_.end(),
                       [&](int index) { return points[size_t(index)].id == id; });
}

std::optional<AnchorId> SimulatedARTrackingService::CreateAnchor(const Pose& pose, TrackableId trackable) {
    if (status() != ARSessionStatus::Tracking) {
        engine::Log::Warning("AR anchor not created: the session is not tracking");
        return std::nullopt;
    }
    if (!IsFinite(pose)) {
        engine::Log::Error("AR anchor not created: its pose is not all numbers");
        return std::nullopt;
    }
    if (trackable != NO_TRACKABLE && !IsVisibleTrackable(trackable)) {
        engine::Log::Warning("AR anchor not created: trackable " + std::to_string(trackable) +
                             " is not tracked");
        return std::nullopt;
    }
    const AnchorId id = nextAnchorId_++;
    // Stored in room coordinates, so AskCloud can host the pose as it stands and AnchorPose
    // converts it on each call.
    anchors_[id] = {ToRoom({pose.position, glm::normalize(pose.rotation)}), trackable};
    return id;
}

std::optional<Pose> SimulatedARTrackingService::AnchorPose(AnchorId anchor) const {
    auto it = anchors_.find(anchor);
    if (it == anchors_.end()) return std::nullopt;
    return ToTracking(it->second.roomPose);
}

void SimulatedARTrackingService::RemoveAnchor(AnchorId anchor) {
    anchors_.erase(anchor);
}

// Drops the current store; the new one opens when first needed. Requests already put to the old
// store are not asked again, so the swap belongs before any request.
void SimulatedARTrackingService::UseCloud(CloudOpener open) {
    openCloud_ = std::move(open);
    cloud_.reset();
}

CloudAnchorStore& SimulatedARTrackingService::Cloud() {
    if (!cloud_) cloud_ = openCloud_();
    return *cloud_;
}

// A session of -1 marks a request made outside one, so a session begun before the answer does not
// take it over. Each request uses up one scripted response, in the order they were queued.
void SimulatedARTrackingService::QueueRequest(CloudRequest request) {
    request.id = nextRequestId_++;
    request.askedAt = now_;
    request.requestedAtTick = ticks_;
    request.session = hasSession_ ? session_ : -1;
    if (!scriptedResponses_.empty()) {
        request.scripted = scriptedResponses_.front();
        scriptedResponses_.pop_front();
    }
    requests_.push_back(std::move(request));
}

// The request has to be in requests_ already, because keep searches there. For a hosting the
// caller must also have checked the anchor, as at() throws when it is gone.
void SimulatedARTrackingService::AskCloud(CloudRequest& request) {
    request.askedCloud = true;
    // The answer finds its request by id: the list may have changed by the time it comes.
    auto keep = [this, id = request.id](const CloudAnchorAnswer& answer) {
        for (CloudRequest& waiting : requests_)
            if (waiting.id == id) waiting.cloudAnswer = answer;
    };
    if (request.hosting)
        Cloud().Host(anchors_.at(request.anchor).roomPose, keep);
    else
        Cloud().Resolve(request.cloudId, keep);
}

// The anchor is not looked at here. Answer checks it once the drawn upload time is over: asked at
// 10 s with a draw of 1.5 s, that is the first Tick at 11.5 s or later.
void SimulatedARTrackingService::HostCloudAnchor(AnchorId anchor, CloudAnchorCallback done) {
    CloudRequest request;
    request.hosting = true;
    request.anchor = anchor;
    request.done = std::move(done);
    request.dueTime = now_ + double(cloudRandom_.Range(float(settings_.cloudHostMinSeconds),
                                                       float(settings_.cloudHostMaxSeconds)));
    QueueRequest(std::move(request));
}

void SimulatedARTrackingService::ResolveCloudAnchor(const std::string& cloudAnchorId,
                                                    CloudAnchorCallback done) {
    // The id came from another phone: refuse anything that cannot be one before it goes anywhere.
    std::string id = cloudAnchorId;
    if (!SimulatedCloudAnchorStore::IsWellFormedId(id)) {
        engine::Log::Error("Cloud anchor id refused: not an id (" + std::to_string(cloudAnchorId.size()) +
                           " characters)");
        id.clear();
    }
    CloudRequest request;
    request.hosting = false;
    request.cloudId = std::move(id);
    request.done = std::move(done);
    QueueRequest(std::move(request));
    CloudRequest& queued = requests_.back();
    if (!queued.cloudId.empty()) return AskCloud(queued);
    // The answer is made here without asking the cloud, yet the request still waits in the queue,
    // so its callback comes from a Tick like the others.
    queued.cloudAnswer.emplace();
    queued.cloudAnswer->error = CLOUD_ANCHOR_NOT_FOUND;
}

// The session is checked first because config_ belongs to the current one and says nothing about
// an older request. A scripted Success refuses nothing; the request must still succeed by itself.
std::optional<CloudServiceResponse> SimulatedARTrackingService::Refusal(const CloudRequest& request) const {
    if (!hasSession_ || request.session != session_) return CloudServiceResponse::ErrorRequestCancelled;
    if (!config_.cloudAnchorsEnabled) return CloudServiceResponse::ErrorNotSupportedByConfiguration;
    if (request.scripted && *request.scripted != CloudServiceResponse::Success) return *request.scripted;
    return std::nullopt;
}

// Returns nothing while the request must wait on. A hosting that succeeds passes here more than
// once after its due time: first it is checked and put to the cloud, and later the stored answer
// becomes the result.
std::optional<CloudAnchorResult> SimulatedARTrackingService::Answer(CloudRequest& request, double dt) {
    if (!request.hosting) return AnswerResolve(request, dt);
    if (now_ < request.dueTime) return std::nullopt;
    CloudAnchorResult result;
    result.cloudId = request.cloudId;
    auto fail = [&](CloudServiceResponse response) {
        result.response = response;
        return result;
    };
    // Tested on every pass after the due time, so a session that ends between the upload and the
    // cloud's answer still cancels the request.
    if (const auto refused = Refusal(request)) return fail(*refused);
    // The upload is done: the service checks the request, then keeps the anchor in the cloud.
    if (!request.askedCloud) {
        if (status() != ARSessionStatus::Tracking) return fail(CloudServiceResponse::ErrorNotTracking);
        if (!anchors_.contains(request.anchor)) {
            engine::Log::Error("Cloud anchor not hosted: anchor " + std::to_string(request.anchor) +
                               " is not in the session");
            return fail(CloudServiceResponse::ErrorInternal);
        }
        AskCloud(request);
        return std::nullopt;
    }
    if (!request.cloudAnswer) return std::nullopt;
    if (!request.cloudAnswer->ok) {
        engine::Log::Warning("Cloud anchor not hosted: " + request.cloudAnswer->error);
        return fail(CloudServiceResponse::ErrorServiceUnreachable);
    }
    result.response = CloudServiceResponse::Success;
    result.anchor = request.anchor;
    result.cloudId = request.cloudAnswer->cloudId;
    return result;
}

// Success needs cloudResolveSeconds both since the request and of looking at the place. With 2 s
// for that and 10 s to give up, an anchor first seen at 4 s and kept in view resolves at about 6
// s; one never seen fails at 10 s.
std::optional<CloudAnchorResult> SimulatedARTrackingService::AnswerResolve(CloudRequest& request, double dt) {
    const std::optional<CloudAnchorAnswer>& cloud = request.cloudAnswer;
    // The camera looks for the anchor from the moment the cloud said where it is.
    const bool looking = cloud && cloud->ok && hasSession_ && request.session == session_ &&
                         status() == ARSessionStatus::Tracking && SeesSurroundings(cloud->roomPose.position);
    // Not set back when the camera turns away, so separate glimpses add up. It is counted before
    // the early return below, or the time seen during the shortest wait would be lost.
    if (looking) request.seenSeconds += dt;
    const double waited = now_ - request.askedAt;
    // Refusals and unknown ids wait this long too.
    if (waited < settings_.cloudResolveSeconds) return std::nullopt;

    CloudAnchorResult result;
    result.cloudId = request.cloudId;
    std::optional<CloudServiceResponse> failure = Refusal(request);
    if (!failure && cloud && !cloud->ok) {
        if (cloud->error != CLOUD_ANCHOR_NOT_FOUND)
            engine::Log::Warning("Cloud anchor not resolved: " + cloud->error);
        failure = cloud->error == CLOUD_ANCHOR_NOT_FOUND ? CloudServiceResponse::ErrorCloudIdNotFound
                                                         : CloudServiceResponse::ErrorServiceUnreachable;
    }
    // Enough time seen is not sufficient by itself: the camera must be looking in this Tick as
    // well. That also guarantees that cloud holds an answer to read.
    if (!failure && looking && request.seenSeconds >= settings_.cloudResolveSeconds) {
        const AnchorId id = nextAnchorId_++;
        anchors_[id] = {WithResolveError(cloud->roomPose), NO_TRACKABLE};
        result.response = CloudServiceResponse::Success;
        result.anchor = id;
        return result;
    }
    if (!failure && waited < settings_.cloudResolveGiveUpSeconds) return std::nullopt;
    // Giving up without a failure has two causes: the cloud answered but the place was not seen
    // for long enough, or the cloud did not answer in time.
    result.response = failure ? *failure
                      : cloud ? CloudServiceResponse::ErrorResolvingLocalizationNoMatch
                              : CloudServiceResponse::ErrorServiceUnreachable;
    return result;
}

bool SimulatedARTrackingService::SeesSurroundings(const glm::vec3& roomPoint) const {
    const glm::vec3 local = glm::inverse(camera_.rotation) * (roomPoint - camera_.position);
    if (local.z <= NEAR_DEPTH || glm::length(local) > settings_.cloudResolveSightRange) return false;
    const engine::Screen& screen = engine_.screen();
    const float aspect = screen.height > 0 ? float(screen.width) / float(screen.height) : 1.0f;
    const float tanHalfV = std::tan(glm::radians(settings_.verticalFieldOfView) * 0.5f);
    return std::abs(local.x) <= local.z * tanHalfV * aspect && std::abs(local.y) <= local.z * tanHalfV;
}

Pose SimulatedARTrackingService::WithResolveError(const Pose& roomPose) {
    auto direction = [this] {
        // A uniform direction: a point in the unit ball, pushed out to its surface.
        for (;;) {
            // Drawing again outside the ball keeps directions even; the cube's corners would
            // otherwise get too many. (0.9, 0.9, 0.9) has length 1.56 and is redrawn, while (0.3,
            // 0, 0.4) has length 0.5 and becomes (0.6, 0, 0.8).
            const glm::vec3 v{cloudRandom_.Range(-1.0f, 1.0f), cloudRandom_.Range(-1.0f, 1.0f),
                              cloudRandom_.Range(-1.0f, 1.0f)};
            const float length = glm::length(v);
            if (length > 1e-3f && length <= 1.0f) return v / length;
        }
    };
    const glm::vec3 offset = direction() * cloudRandom_.Range(0.0f, settings_.cloudResolveMaxErrorMetres);
    const glm::quat turn = glm::angleAxis(
        glm::radians(cloudRandom_.Range(0.0f, settings_.cloudResolveMaxErrorDegrees)), direction());
    // The turn is applied to the rotation alone, so the anchor swings about its own place and
    // moves no farther than the offset.
    return {roomPose.position + offset, glm::normalize(turn * roomPose.rotation)};
}

void SimulatedARTrackingService::DeliverDueAnswers(double dt) {
    std::vector<std::pair<CloudRequest, CloudAnchorResult>> due;
    auto answerWaiting = [&](bool hostingOnly) {
        for (auto it = requests_.begin(); it != requests_.end();) {
            std::optional<CloudAnchorResult> result;
            // Resolves sit out the first pass because AnswerResolve adds dt to the time seen,
            // which must happen once a Tick. Hostings may run twice, as they do not use dt.
            if (it->requestedAtTick < ticks_ && (!hostingOnly || it->hosting)) result = Answer(*it, dt);
            if (result) {
                // Moved out of the list before the callbacks run, so requests a callback adds
                // cannot disturb this loop.
                due.emplace_back(std::move(*it), std::move(*result));
                it = requests_.erase(it);
            } else {
                ++it;
            }
        }
    };
    // Hostings whose upload is done ask the cloud before it is polled, so that a cloud in this process
    // answers within the frame.
    answerWaiting(true);
    // Tests cloud_ instead of calling Cloud(), so that polling alone never opens a store.
    if (cloud_) cloud_->Poll(now_);
    answerWaiting(false);
    // Called last: an answer's callback may send the next request.
    for (auto& [request, result] : due)
        if (request.done) request.done(result);
}

// A null room means the standard one, and a null store the one shared by the whole process, where
// services can find each other's anchors. The engine is given a pointer to the service added to
// DesktopServiceHost. A store passed in must outlive its use by the service.
SimulatedARTrackingService& ProvideSimulatedARTracking(engine::Engine& engine,
                                                       const SimulatedARSettings& settings,
                                                       std::shared_ptr<const SimulatedRoom> room,
                                                       SimulatedCloudAnchorStore* store) {
    if (!room) room = std::make_shared<const SimulatedRoom>(SimulatedRoom::Standard());
    auto& service = engine.System<DesktopServiceHost>().Add<SimulatedARTrackingService>(
        engine, settings, std::move(room), store ? *store : SimulatedCloudAnchorStore::ProcessStore());
    engine.ProvideService<ARTrackingService>(&service);
    return service;
}

} // namespace platform
