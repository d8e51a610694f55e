#include "platform/desktop/ar/SimulatedARTrackingService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/desktop/DesktopServiceHost.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

namespace platform {
namespace {

// Plane ids start above every feature point id of a room, so the two never meet.
constexpr TrackableId PLANE_ID_BASE = TrackableId(1) << 32;

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Pose& pose) {
    return IsFinite(pose.position) && std::isfinite(pose.rotation.w) && std::isfinite(pose.rotation.x) &&
           std::isfinite(pose.rotation.y) && std::isfinite(pose.rotation.z) &&
           glm::length(pose.rotation) > 1e-6f;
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

SimulatedARTrackingService::SimulatedARTrackingService(const engine::Engine& engine,
                                                       SimulatedARSettings settings,
                                                       std::shared_ptr<const SimulatedRoom> room,
                                                       SimulatedCloudAnchorStore& store)
    : engine_(engine), settings_(settings), room_(std::move(room)), store_(store), random_(settings.seed),
      tracker_(*room_, settings.planeFinding), device_(settings.devicePose), camera_(settings.devicePose),
      cells_(*room_), nextPlaneId_(PLANE_ID_BASE) {}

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
    anchors_.clear();
    // Requests in flight keep their due time and learn at their answer that the session is gone.
}

void SimulatedARTrackingService::SetSessionPaused(bool paused) {
    if (hasSession_) paused_ = paused;
}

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

void SimulatedARTrackingService::SetDevicePose(const Pose& roomPose) {
    if (!IsFinite(roomPose)) {
        engine::Log::Error("Simulated phone pose refused: it is not all numbers");
        return;
    }
    device_ = {roomPose.position, glm::normalize(roomPose.rotation)};
}

void SimulatedARTrackingService::Tick(double now) {
    const double dt = ticked_ ? std::max(0.0, now - now_) : 0.0;
    now_ = now;
    ticked_ = true;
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
    DeliverDueAnswers();
}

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
    const auto& surfaces = room_->surfaces();
    planes_.clear();
    for (const TrackedSurfacePlane& tracked : tracker_.planes()) {
        const SimulatedSurface& surface = surfaces[size_t(tracked.surface)];
        DetectedPlane plane;
        plane.id = tracked.id;
        plane.orientation = surface.orientation;
        plane.centerPose =
            ToTracking({surface.PointAt((tracked.min + tracked.max) * 0.5f), surface.rotation});
        plane.extent = tracked.max - tracked.min;
        for (const glm::vec2& corner : {tracked.min, glm::vec2(tracked.max.x, tracked.min.y), tracked.max,
                                        glm::vec2(tracked.min.x, tracked.max.y)})
            plane.boundary.push_back(TransformPoint(Inverse(origin_), surface.PointAt(corner)));
        planes_.push_back(std::move(plane));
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
    cells_.Look({camera_.position, toCamera, tanHalfH, tanHalfV, NEAR_DEPTH, settings_.featureRange});
    const Pose toTracking = Inverse(origin_);

    visiblePoints_.clear();
    pointCloud_.clear();
    for (int i = 0; i < int(points.size()); ++i) {
        if (!cells_.MaybeSeen(i)) continue;
        const SimulatedFeaturePoint& p = points[size_t(i)];
        const glm::vec3 local = toCamera * (p.position - camera_.position);
        if (local.z <= NEAR_DEPTH || local.z > settings_.featureRange) continue;
        if (std::abs(local.x) > local.z * tanHalfH || std::abs(local.y) > local.z * tanHalfV) continue;
        const SimulatedSurface& surface = surfaces[size_t(p.surface)];
        // A surface is seen from its own side only, and not through another one.
        if (glm::dot(camera_.position - p.position, surface.normal()) <= 0.0f) continue;
        if (room_->Occluded(camera_.position, p.position, p.surface)) continue;
        visiblePoints_.push_back(i);
        FeaturePoint seen{p.id, TransformPoint(toTracking, p.position), p.hasNormal,
                          toTracking.rotation * surface.normal()};
        pointCloud_.push_back(seen);
    }
}

std::optional<TrackableHit> SimulatedARTrackingService::Raycast(const glm::vec2& screenPoint,
                                                                TrackableHitFlags filter) const {
    if (status() != ARSessionStatus::Tracking) return std::nullopt;
    if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return std::nullopt;
    const engine::Screen& screen = engine_.screen();
    if (screen.width <= 0 || screen.height <= 0) return std::nullopt;
    const float aspect = float(screen.width) / float(screen.height);
    const float tanHalfV = std::tan(glm::radians(settings_.verticalFieldOfView) * 0.5f);
    const glm::vec3 local{(2.0f * screenPoint.x / float(screen.width) - 1.0f) * tanHalfV * aspect,
                          (2.0f * screenPoint.y / float(screen.height) - 1.0f) * tanHalfV, 1.0f};
    const glm::vec3 origin = camera_.position;
    const glm::vec3 direction = glm::normalize(camera_.rotation * local);
    const auto& surfaces = room_->surfaces();

    std::optional<TrackableHit> nearest;
    auto offer = [&](const Pose& roomPose, float distance, TrackableKind kind, TrackableId id) {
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
            if (glm::length(toPoint - direction * along) > along * FEATURE_HIT_SLOPE) continue;
            const glm::quat rotation =
                p.hasNormal ? surfaces[size_t(p.surface)].rotation : glm::quat(1, 0, 0, 0);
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

void SimulatedARTrackingService::QueueRequest(CloudRequest request, double seconds) {
    request.dueTime = now_ + seconds;
    request.requestedAtTick = ticks_;
    request.session = hasSession_ ? session_ : -1;
    if (!scriptedResponses_.empty()) {
        request.scripted = scriptedResponses_.front();
        scriptedResponses_.pop_front();
    }
    requests_.push_back(std::move(request));
}

void SimulatedARTrackingService::HostCloudAnchor(AnchorId anchor, CloudAnchorCallback done) {
    CloudRequest request;
    request.hosting = true;
    request.anchor = anchor;
    request.done = std::move(done);
    QueueRequest(std::move(request), settings_.cloudHostSeconds);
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
    QueueRequest(std::move(request), settings_.cloudResolveSeconds);
}

CloudAnchorResult SimulatedARTrackingService::Answer(const CloudRequest& request) {
    CloudAnchorResult result;
    result.cloudId = request.cloudId;
    auto fail = [&](CloudServiceResponse response) {
        result.response = response;
        return result;
    };
    if (!hasSession_ || request.session != session_) return fail(CloudServiceResponse::ErrorRequestCancelled);
    if (!config_.cloudAnchorsEnabled) return fail(CloudServiceResponse::ErrorNotSupportedByConfiguration);
    if (status() != ARSessionStatus::Tracking) return fail(CloudServiceResponse::ErrorNotTracking);
    if (request.scripted && *request.scripted != CloudServiceResponse::Success)
        return fail(*request.scripted);

    if (request.hosting) {
        auto it = anchors_.find(request.anchor);
        if (it == anchors_.end()) {
            engine::Log::Error("Cloud anchor not hosted: anchor " + std::to_string(request.anchor) +
                               " is not in the session");
            return fail(CloudServiceResponse::ErrorInternal);
        }
        result.response = CloudServiceResponse::Success;
        result.anchor = request.anchor;
        result.cloudId = store_.Host(it->second.roomPose);
        return result;
    }
    if (request.cloudId.empty()) return fail(CloudServiceResponse::ErrorCloudIdNotFound);
    const std::optional<Pose> roomPose = store_.Find(request.cloudId);
    if (!roomPose) return fail(CloudServiceResponse::ErrorCloudIdNotFound);
    const AnchorId id = nextAnchorId_++;
    anchors_[id] = {*roomPose, NO_TRACKABLE};
    result.response = CloudServiceResponse::Success;
    result.anchor = id;
    return result;
}

void SimulatedARTrackingService::DeliverDueAnswers() {
    // Taken out first: an answer's callback may send the next request.
    std::vector<CloudRequest> due;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->dueTime <= now_ && it->requestedAtTick < ticks_) {
            due.push_back(std::move(*it));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    for (CloudRequest& request : due) {
        const CloudAnchorResult result = Answer(request);
        if (request.done) request.done(result);
    }
}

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
