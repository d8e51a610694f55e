// The simulated AR tracking service: planes found by looking, hit tests, session status and restarts,
// each session's own tracking frame, and cloud anchors answered on a later frame.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"
#include "tests/ar/ARTestPoses.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace platform;

namespace {

// One step of the simulated clock. Run(FRAME) makes exactly one Tick, which is how the tests below
// let a new pose or a pending answer take effect.
constexpr double FRAME = 1.0 / 60.0;

// Removes the waits a test does not measure: tracking starts at once and cloud answers have no
// delay of their own. Finding a plane still takes a full second, so tests can stop just before or
// just after it. Tests about timing overwrite the fields they need on the returned copy.
SimulatedARSettings QuickSettings() {
    SimulatedARSettings settings;
    settings.initializingSeconds = 0.0;
    settings.planeFinding.detectionSeconds = 1.0;
    // Equal bounds leave no range to draw from, so the hosting time does not depend on the seed.
    settings.cloudHostMinSeconds = settings.cloudHostMaxSeconds = 0.0;
    settings.cloudResolveSeconds = 0.0;
    return settings;
}

// A room of one table top, so a test knows exactly which surface a hit can meet.
std::shared_ptr<const SimulatedRoom> TableOnlyRoom() {
    // The extents are halves, so the whole top measures 1.2 by 0.8 at height 0.75. The growth and
    // hit tests below rely on these numbers.
    SimulatedSurface table{.name = "table",
                           .centre = {0.0f, 0.75f, 0.0f},
                           .halfExtents = {0.6f, 0.4f},
                           .featureDensity = 100.0f};
    // The list of solids is empty, which leaves the table top as the room's whole geometry.
    return std::make_shared<const SimulatedRoom>(std::vector<SimulatedSurface>{table},
                                                 std::vector<SimulatedSolid>{}, 7);
}

// A device under test with its own engine, service and clock. The cloud store comes from outside,
// so two phones built on one store can exchange anchors. Time stands still between calls to Run,
// and a test may change poses or make requests there without anything being processed by a Tick.
struct Phone {
    // Declared before the service because the service is constructed with it; members are
    // destroyed in reverse, so the service goes first.
    engine::Engine engine;
    // Borrowed, not owned: the store has to outlive the phone, which is why the tests declare it
    // first.
    SimulatedCloudAnchorStore& store;
    SimulatedARTrackingService service;
    // Seconds handed to Tick. It runs on across session restarts, and callbacks read it to find
    // out when they were answered.
    double now = 0;

    // Builds the phone without starting a session; the test sets the pose and calls StartSession
    // itself. The room is moved into the service and is read back through service.room().
    explicit Phone(SimulatedCloudAnchorStore& cloud, SimulatedARSettings settings = QuickSettings(),
                   std::shared_ptr<const SimulatedRoom> room =
                       std::make_shared<const SimulatedRoom>(SimulatedRoom::Standard()))
        : store(cloud), service(engine, settings, std::move(room), cloud) {}

    void Run(double seconds) {
        // Ticks until the time has passed, rounding up to whole frames: 0.5 s gives 30 ticks, 1.02
        // s gives 62. The tiny slack absorbs the rounding error of summed sixtieths, which could
        // otherwise leave the clock just short of the end and add a tick.
        for (double end = now + seconds - 1e-9; now < end;) {
            // The clock moves before the Tick, so a callback fired inside it sees the time of that
            // very frame.
            now += FRAME;
            service.Tick(now);
        }
    }
    /// The names of the surfaces that hold a plane.
    std::vector<std::string> PlaneSurfaces() const {
        // Matches planes to surfaces by geometry. A surface is listed once for each plane that
        // lies on it, so names can repeat, and the list is empty while no plane is found.
        std::vector<std::string> names;
        for (const DetectedPlane& plane : service.planes()) {
            // Plane poses are relative to the session's tracking origin while surfaces are in room
            // coordinates, so the centre is converted before comparing.
            const glm::vec3 centre = Compose(service.trackingOrigin(), plane.centerPose).position;
            // A match needs the centre within a millimetre of the surface's plane and also inside
            // its outline. The first check alone would accept a centre that is level with a
            // surface but beside it.
            for (const SimulatedSurface& surface : service.room().surfaces())
                if (std::abs(glm::dot(centre - surface.centre, surface.normal())) < 1e-3f &&
                    surface.Contains(surface.LocalCoordinates(centre)))
                    names.push_back(surface.name);
        }
        return names;
    }
    // Compares the whole name and rebuilds the list on each call, so it reflects the planes as of
    // the last Tick.
    bool HasPlaneOn(const std::string& name) const {
        const auto names = PlaneSurfaces();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Uses the origin of the current session. A position kept from before a restart would be
    // converted with the wrong origin.
    glm::vec3 ToRoom(const glm::vec3& tracking) const {
        return TransformPoint(service.trackingOrigin(), tracking);
    }
};

// Runs a new phone and store per case, so looking time gathered in one case cannot help the next.
TEST(SimulatedARTracking, PlanesAreFoundAfterLookingForTheConfiguredWhile) {
    struct Case {
        const char* name;
        glm::vec3 eye, target;
        PlaneFindingMode mode;
        double seconds;
        // Names that must and must not hold a plane after the run. Planes on surfaces in neither
        // list are ignored, apart from the stricter check at the end of the loop.
        std::vector<std::string> found, notFound;
    };
    // The eye is above and to one side of the table and looks down at its middle.
    const glm::vec3 aboveTable{0.0f, 1.6f, -1.2f}, tableCentre{0.0f, 0.75f, 0.0f};
    const glm::vec3 roomMiddle{0.0f, 1.3f, 0.0f}, northWall{0.0f, 1.3f, 3.0f};
    // The first two cases straddle the detection time of 1.0 s: after 0.9 s nothing may be found,
    // after 1.1 s the table must be. The wall cases differ in the mode alone, so the mode is what
    // decides the result.
    const std::vector<Case> cases = {
        {"a glance finds nothing",
         aboveTable,
         tableCentre,
         PlaneFindingMode::Horizontal,
         0.9,
         {},
         {"table", "floor"}},
        {"the table after the while",
         aboveTable,
         tableCentre,
         PlaneFindingMode::Horizontal,
         1.1,
         {"table"},
         {}},
        {"walls are not looked for",
         roomMiddle,
         northWall,
         PlaneFindingMode::Horizontal,
         2.0,
         {},
         {"wall north"}},
        {"walls when asked for",
         roomMiddle,
         northWall,
         PlaneFindingMode::HorizontalAndVertical,
         2.0,
         {"wall north"},
         {}},
        {"plane finding off",
         aboveTable,
         tableCentre,
         PlaneFindingMode::Disabled,
         3.0,
         {},
         {"table", "floor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCloudAnchorStore store;
        Phone phone(store);
        // The pose is set before the session starts, so the camera faces its target from the first
        // Tick.
        phone.service.SetDevicePose(LookingAt(c.eye, c.target));
        phone.service.StartSession({.planeFindingMode = c.mode});
        phone.Run(c.seconds);
        for (const std::string& name : c.found) {
            EXPECT_TRUE(phone.HasPlaneOn(name)) << name;
        }
        for (const std::string& name : c.notFound) {
            EXPECT_FALSE(phone.HasPlaneOn(name)) << name;
        }
        // Picks out the glance and the disabled mode, where no plane may exist at all. The
        // horizontal case facing the wall names one surface and is left out, because other
        // horizontal planes are allowed there.
        if (c.found.empty() && c.notFound.size() == 2) {
            EXPECT_TRUE(phone.service.planes().empty());
        }
    }
}

// Looks at the table twice in one session: just past the detection time, when the plane is still
// partial, and again after three more seconds, when it must match the table top.
TEST(SimulatedARTracking, APlaneGrowsToItsSurfaceWhileItIsSeen) {
    SimulatedCloudAnchorStore store;
    Phone phone(store, QuickSettings(), TableOnlyRoom());
    phone.service.SetDevicePose(LookingAt({0.0f, 1.6f, -1.2f}, {0.0f, 0.75f, 0.0f}));
    phone.service.StartSession({});
    phone.Run(1.1);
    ASSERT_EQ(phone.service.planes().size(), 1u);
    // Copied by value, because the next Run changes the plane.
    const glm::vec2 first = phone.service.planes()[0].extent;
    EXPECT_LT(first.x, 1.2f);
    phone.Run(3.0);
    // Still a single plane, so growing must not leave a second one on the same table.
    ASSERT_EQ(phone.service.planes().size(), 1u);
    const DetectedPlane& grown = phone.service.planes()[0];
    // The extent is the full size, not the half: 2 * 0.6 = 1.2 one way and 2 * 0.4 = 0.8 the
    // other. Growth has to stop at the table's edge.
    EXPECT_NEAR(grown.extent.x, 1.2f, 1e-4f);
    EXPECT_NEAR(grown.extent.y, 0.8f, 1e-4f);
    EXPECT_EQ(grown.boundary.size(), 4u);
    EXPECT_TRUE(Near(phone.ToRoom(grown.centerPose.position), {0.0f, 0.75f, 0.0f}));
}

// Uses one phone and one session throughout, so the order matters: the polygon cases run while the
// plane is small, and the feature point checks follow.
TEST(SimulatedARTracking, HitTestsMeetPlanesInsideTheirPolygonOnEitherFaceAndPointsWithANormal) {
    SimulatedCloudAnchorStore store;
    Phone phone(store, QuickSettings(), TableOnlyRoom());
    // The middle of the view. A ray through it runs to whatever LookingAt was aimed at, so a case
    // picks its hit by choosing a target.
    const glm::vec2 centre{540.0f, 1170.0f};
    const auto planesAndPoints =
        TrackableHitFlags::PlaneWithinPolygon | TrackableHitFlags::FeaturePointWithSurfaceNormal;

    // Just long enough to find the table: its polygon is still a small square round the middle.
    phone.service.SetDevicePose(LookingAt({0.0f, 1.6f, -0.01f}, {0.0f, 0.75f, 0.0f}));
    phone.service.StartSession({});
    // 62 ticks, or about 1.03 s, which is barely more than the detection time.
    phone.Run(1.02);
    ASSERT_EQ(phone.service.planes().size(), 1u);

    // An empty kind means that no hit may be returned. The last field is true when the camera is
    // on the underside of the plane.
    struct Case {
        const char* name;
        glm::vec3 eye, target;
        TrackableHitFlags flags;
        std::optional<TrackableKind> kind;
        bool fromBehind = false;
    };
    // The corner is 5 cm inside the table's edges, since 0.55 < 0.6 and 0.35 < 0.4, yet far
    // outside the young polygon. A hit there would mean the polygon had been ignored.
    const glm::vec3 tableCentre{0.0f, 0.75f, 0.0f}, tableCorner{0.55f, 0.75f, 0.35f};
    const std::vector<Case> cases = {
        {"inside the polygon",
         {0.0f, 1.6f, -0.5f},
         tableCentre,
         TrackableHitFlags::PlaneWithinPolygon,
         TrackableKind::Plane},
        {"on the table but outside the polygon",
         {0.0f, 1.6f, -0.5f},
         tableCorner,
         TrackableHitFlags::PlaneWithinPolygon,
         std::nullopt},
        {"under the table, looking up",
         {0.0f, 0.3f, -0.3f},
         tableCentre,
         planesAndPoints,
         TrackableKind::Plane,
         true},
        {"nothing hit-testable asked for",
         {0.0f, 1.6f, -0.5f},
         tableCentre,
         TrackableHitFlags::None,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phone.service.SetDevicePose(LookingAt(c.eye, c.target));
        // One frame brings the new pose into effect before the ray is cast. A longer run would let
        // the plane grow, and the corner might then fall inside it.
        phone.Run(FRAME);
        const auto hit = phone.service.Raycast(centre, c.flags);
        // Asserted rather than expected, because the lines below read both optionals.
        ASSERT_EQ(hit.has_value(), c.kind.has_value());
        if (!hit) continue;
        EXPECT_EQ(hit->kind, *c.kind);
        // The hit pose is in the tracking frame; converted to the room it must lie at the table's
        // height.
        EXPECT_NEAR(phone.ToRoom(hit->pose.position).y, 0.75f, 1e-3f);
        // The game's back-of-plane test: camera minus hit against the plane's up.
        const glm::vec3 toCamera = phone.service.cameraPose().position - hit->pose.position;
        // Negative means the camera is below the plane. From height 1.6 the upward part is 1.6 -
        // 0.75 = 0.85, the front; from 0.3 it is -0.45, the back. Both vectors are in the tracking
        // frame, so no conversion is needed.
        EXPECT_EQ(glm::dot(toCamera, hit->pose.rotation * glm::vec3(0, 1, 0)) < 0.0f, c.fromBehind);
    }

    // A feature point with a normal is struck when the ray goes right through it.
    phone.service.SetDevicePose(LookingAt({0.0f, 1.6f, -0.5f}, tableCorner));
    phone.Run(FRAME);
    const auto& cloud = phone.service.pointCloud();
    // Points with no neighbour close by, so the ray through one meets no other.
    auto alone = [&](const FeaturePoint& p) {
        return std::none_of(cloud.begin(), cloud.end(), [&](const FeaturePoint& q) {
            return q.id != p.id && glm::length(q.position - p.position) < 0.06f;
        });
    };
    // The first suitable point will do. The two searches differ in hasNormal alone, so the flags
    // decide the results below.
    const auto withNormal = std::find_if(cloud.begin(), cloud.end(),
                                         [&](const FeaturePoint& p) { return p.hasNormal && alone(p); });
    const auto withoutNormal = std::find_if(cloud.begin(), cloud.end(),
                                            [&](const FeaturePoint& p) { return !p.hasNormal && alone(p); });
    ASSERT_NE(withNormal, cloud.end());
    ASSERT_NE(withoutNormal, cloud.end());
    // The tuples hold copies of the points, so the frames run in the loop cannot change them. A
    // point without a normal must be missed when a normal is demanded, and struck when any feature
    // point will do.
    for (const auto& [point, flags, struck] : std::vector<std::tuple<FeaturePoint, TrackableHitFlags, bool>>{
             {*withNormal, TrackableHitFlags::FeaturePointWithSurfaceNormal, true},
             {*withoutNormal, TrackableHitFlags::FeaturePointWithSurfaceNormal, false},
             {*withoutNormal, TrackableHitFlags::FeaturePoint, true}}) {
        // LookingAt is given room coordinates here, so the point is converted out of the tracking
        // frame first.
        phone.service.SetDevicePose(LookingAt({0.0f, 1.6f, -0.5f}, phone.ToRoom(point.position)));
        phone.Run(FRAME);
        const auto hit = phone.service.Raycast(centre, flags);
        // Compares the id as well as the kind. When no strike is expected, having no hit or
        // hitting something else both pass.
        EXPECT_EQ(hit.has_value() && hit->kind == TrackableKind::FeaturePoint && hit->trackable == point.id,
                  struck);
    }
}

// Puts a feature point slightly in front of the plane on one ray and asks for both kinds, so the
// answer shows which one takes precedence.
TEST(SimulatedARTracking, AFeaturePointInsideADetectedPlaneYieldsToThePlane) {
    SimulatedCloudAnchorStore store;
    Phone phone(store, QuickSettings(), TableOnlyRoom());
    const glm::vec2 centre{540.0f, 1170.0f};
    phone.service.SetDevicePose(LookingAt({0.0f, 1.6f, -0.5f}, {0.0f, 0.75f, 0.0f}));
    phone.service.StartSession({});
    phone.Run(5.0); // the whole table top is found
    ASSERT_EQ(phone.service.planes().size(), 1u);
    const auto& cloud = phone.service.pointCloud();
    // Keeps 10 cm away from the table's edges, so that aiming a little past the point still meets
    // the table.
    const auto onTop = std::find_if(cloud.begin(), cloud.end(), [&](const FeaturePoint& p) {
        const glm::vec3 at = phone.ToRoom(p.position);
        return p.hasNormal && std::abs(at.y - 0.75f) < 1e-3f && std::abs(at.x) < 0.5f &&
               std::abs(at.z) < 0.3f;
    });
    ASSERT_NE(onTop, cloud.end());
    // Aimed just past the point, which then lies a little nearer along the ray than the table does:
    // a phone held still must still find the table to place on.
    const glm::vec3 eye{0.0f, 1.6f, -0.5f};
    const glm::vec3 point = phone.ToRoom(onTop->position);
    // The direction from the eye to the point with the height removed, so the target slides along
    // the table top. The length cannot be zero: the eye is at z = -0.5 and the point within 0.3 of
    // the middle, at least 0.2 apart.
    const glm::vec3 away = glm::normalize(glm::vec3(point.x - eye.x, 0.0f, point.z - eye.z));
    // One centimetre past the point: near enough for the point to compete, but with the ray
    // meeting the table behind it.
    phone.service.SetDevicePose(LookingAt(eye, point + away * 0.01f));
    phone.Run(FRAME);
    const auto hit = phone.service.Raycast(centre, TrackableHitFlags::PlaneWithinPolygon |
                                                       TrackableHitFlags::FeaturePointWithSurfaceNormal);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->kind, TrackableKind::Plane);
}

// Sets up each case on its own phone, checks the status, and then checks what that status allows:
// points in the cloud and a camera that follows the device.
TEST(SimulatedARTracking, SessionStatusFollowsTheSessionAndTheScript) {
    // The defaults describe a session that is tracking after half a second, so a case names just
    // what it changes. Designated initialisers must keep the order of these fields.
    struct Case {
        const char* name;
        bool start = true;
        double seconds = 0.5;
        bool paused = false;
        bool permission = true;
        std::optional<ARSessionStatus> scripted{};
        ARSessionStatus expected;
    };
    // Starting up takes 0.3 s here, so 0.1 s is too early and the default 0.5 s is enough. The
    // last case scripts a lost session as well, to show that a refused camera outranks the script.
    const std::vector<Case> cases = {
        {.name = "no session", .start = false, .expected = ARSessionStatus::None},
        {.name = "still finding its bearings", .seconds = 0.1, .expected = ARSessionStatus::Initializing},
        {.name = "tracking", .expected = ARSessionStatus::Tracking},
        {.name = "paused", .paused = true, .expected = ARSessionStatus::Paused},
        {.name = "lost",
         .scripted = ARSessionStatus::LostTracking,
         .expected = ARSessionStatus::LostTracking},
        {.name = "broken", .scripted = ARSessionStatus::ErrorFatal, .expected = ARSessionStatus::ErrorFatal},
        {.name = "camera refused",
         .permission = false,
         .scripted = ARSessionStatus::LostTracking,
         .expected = ARSessionStatus::ErrorPermissionNotGranted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCloudAnchorStore store;
        SimulatedARSettings settings = QuickSettings();
        settings.initializingSeconds = 0.3;
        Phone phone(store, settings);
        phone.service.SetCameraPermissionGranted(c.permission);
        phone.service.SetDevicePose(LookingAt({0.0f, 1.6f, -1.2f}, {0.0f, 0.75f, 0.0f}));
        if (c.start) phone.service.StartSession({});
        phone.service.SetSessionPaused(c.paused);
        phone.service.SetStatusOverride(c.scripted);
        phone.Run(c.seconds);
        EXPECT_EQ(phone.service.status(), c.expected);
        const bool tracking = c.expected == ARSessionStatus::Tracking;
        // Only a tracking session sees points and answers hit tests; the camera keeps its last pose.
        EXPECT_EQ(phone.service.pointCloud().empty(), !tracking);
        // Copied before the phone moves, to compare against afterwards.
        const Pose before = phone.service.cameraPose();
        // More than a metre from the first pose, so a camera that follows cannot be mistaken for
        // one that stayed. The single frame that follows is too short to end the initialising
        // case, which is then at about 0.12 s of 0.3 s.
        phone.service.SetDevicePose(LookingAt({1.0f, 1.0f, -1.0f}, {0.0f, 0.75f, 0.0f}));
        phone.Run(FRAME);
        EXPECT_EQ(Near(phone.service.cameraPose().position, before.position), !tracking || !c.start);
    }
}

// Starts two sessions on one phone without moving it, so whatever differs between them comes from
// the restart.
TEST(SimulatedARTracking, EverySessionHasItsOwnTrackingFrameAndStartsFromNothing) {
    SimulatedCloudAnchorStore store;
    Phone phone(store);
    const Pose device = LookingAt({0.5f, 1.4f, -1.5f}, {0.0f, 0.75f, 0.0f});
    phone.service.SetDevicePose(device);
    phone.service.StartSession({.cloudAnchorsEnabled = true});
    phone.Run(1.5);
    // Copied, because the restart replaces the origin.
    const Pose firstOrigin = phone.service.trackingOrigin();
    // The camera's tracking pose is the phone's room pose seen from the session's origin.
    EXPECT_TRUE(Near(Compose(firstOrigin, phone.service.cameraPose()).position, device.position));
    // Rules out an origin that coincides with the room's, which would also satisfy the check
    // above.
    EXPECT_FALSE(Near(phone.service.cameraPose().position, device.position, 0.05f));
    ASSERT_FALSE(phone.service.planes().empty());
    // Tied to a plane as well as to the session, and both must be gone after the restart.
    const auto anchor = phone.service.CreateAnchor(phone.service.cameraPose(), phone.service.planes()[0].id);
    ASSERT_TRUE(anchor.has_value());

    // Restarts with the same configuration; the checks below need it to survive while planes and
    // anchors are dropped.
    phone.service.StartSession(phone.service.sessionConfig());
    EXPECT_TRUE(phone.service.planes().empty());
    EXPECT_FALSE(phone.service.AnchorPose(*anchor).has_value());
    EXPECT_TRUE(phone.service.sessionConfig().cloudAnchorsEnabled);
    EXPECT_EQ(phone.service.sessionsStarted(), 2);
    EXPECT_FALSE(Near(phone.service.trackingOrigin().position, firstOrigin.position, 0.01f));
    // The device pose is not set again, so this frame also shows that the restart keeps it.
    phone.Run(FRAME);
    EXPECT_TRUE(
        Near(Compose(phone.service.trackingOrigin(), phone.service.cameraPose()).position, device.position));
}

// Follows one spot through three frames of reference: from the room into the host's tracking
// frame, through the store by its id, and from the guest's tracking frame back to the room.
TEST(SimulatedARTracking, ACloudAnchorHostedOnOnePhoneResolvesOnAnotherAtTheSameSpot) {
    SimulatedCloudAnchorStore store;
    SimulatedARSettings hostSettings = QuickSettings(), guestSettings = QuickSettings();
    // The seed is the one setting in which the phones differ, and the last checks need their
    // tracking frames to be different.
    guestSettings.seed = 99;
    Phone host(store, hostSettings), guest(store, guestSettings);
    for (Phone* phone : {&host, &guest}) {
        phone->service.SetDevicePose(LookingAt({0.0f, 1.6f, -1.2f}, {0.0f, 0.75f, 0.0f}));
        phone->service.StartSession({.cloudAnchorsEnabled = true});
        phone->Run(0.5);
    }
    const glm::vec3 spot{0.2f, 0.75f, 0.1f};
    // The inverse of the origin takes the room position into the host's frame, which is what
    // CreateAnchor expects.
    const auto local =
        host.service.CreateAnchor({TransformPoint(Inverse(host.service.trackingOrigin()), spot)});
    ASSERT_TRUE(local.has_value());

    // Declared before the request because the callback writes to it by reference during a later
    // Tick.
    std::optional<CloudAnchorResult> hosted;
    host.service.HostCloudAnchor(*local, [&](const CloudAnchorResult& r) { hosted = r; });
    // Never answered within the frame that asked, even when it takes no time.
    EXPECT_FALSE(hosted.has_value());
    host.Run(FRAME);
    ASSERT_TRUE(hosted.has_value());
    ASSERT_EQ(hosted->response, CloudServiceResponse::Success);
    EXPECT_EQ(hosted->anchor, *local);
    EXPECT_FALSE(hosted->cloudId.empty());

    std::optional<CloudAnchorResult> resolved;
    // The id is all that passes from host to guest; the anchor number in the host's result belongs
    // to the host's session.
    guest.service.ResolveCloudAnchor(hosted->cloudId, [&](const CloudAnchorResult& r) { resolved = r; });
    EXPECT_FALSE(resolved.has_value());
    guest.Run(FRAME);
    ASSERT_TRUE(resolved.has_value());
    ASSERT_EQ(resolved->response, CloudServiceResponse::Success);
    EXPECT_EQ(resolved->cloudId, hosted->cloudId);
    const auto pose = guest.service.AnchorPose(resolved->anchor);
    ASSERT_TRUE(pose.has_value());
    // Different tracking frames, one real spot (up to the service's centimetre).
    EXPECT_FALSE(Near(pose->position, host.service.AnchorPose(*local)->position, 0.05f));
    // Back in room coordinates the guest's anchor may be off by the configured resolve error, plus
    // a little for rounding.
    EXPECT_TRUE(Near(guest.ToRoom(pose->position), spot, guestSettings.cloudResolveMaxErrorMetres + 1e-4f));
}

// Each case makes one request, may disturb the session while it is pending, and looks twice: no
// answer after 0.1 s, an answer by 0.3 s. With a delay of 0.2 s the answer falls between the two.
TEST(SimulatedARTracking, CloudRequestsAnswerWithTheirResponseCodes) {
    enum class Request { Host, HostUnknownAnchor, Resolve };
    // The scripted response is queued before the request, while losing tracking and restarting
    // happen after it.
    struct Case {
        const char* name;
        Request request;
        std::string cloudId{};
        bool cloudAnchorsEnabled = true;
        std::optional<CloudServiceResponse> scripted{};
        bool loseTracking = false;
        bool restartSession = false;
        CloudServiceResponse expected;
    };
    const std::vector<Case> cases = {
        {.name = "hosted", .request = Request::Host, .expected = CloudServiceResponse::Success},
        {.name = "cloud anchors not configured",
         .request = Request::Host,
         .cloudAnchorsEnabled = false,
         .expected = CloudServiceResponse::ErrorNotSupportedByConfiguration},
        {.name = "tracking lost before the answer",
         .request = Request::Host,
         .loseTracking = true,
         .expected = CloudServiceResponse::ErrorNotTracking},
        {.name = "service unreachable",
         .request = Request::Host,
         .scripted = CloudServiceResponse::ErrorServiceUnreachable,
         .expected = CloudServiceResponse::ErrorServiceUnreachable},
        {.name = "session restarted before the answer",
         .request = Request::Host,
         .restartSession = true,
         .expected = CloudServiceResponse::ErrorRequestCancelled},
        {.name = "anchor not in the session",
         .request = Request::HostUnknownAnchor,
         .expected = CloudServiceResponse::ErrorInternal},
        {.name = "unknown id",
         .request = Request::Resolve,
         .cloudId = "ua-0123456789abcdef",
         .expected = CloudServiceResponse::ErrorCloudIdNotFound},
        {.name = "text that is no id",
         .request = Request::Resolve,
         .cloudId = "not an id!",
         .expected = CloudServiceResponse::ErrorCloudIdNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCloudAnchorStore store;
        SimulatedARSettings settings = QuickSettings();
        settings.cloudHostMinSeconds = settings.cloudHostMaxSeconds = 0.2;
        settings.cloudResolveSeconds = 0.2;
        Phone phone(store, settings);
        phone.service.StartSession({.cloudAnchorsEnabled = c.cloudAnchorsEnabled});
        phone.Run(0.5);
        if (c.scripted) phone.service.QueueCloudResponse(*c.scripted);
        std::optional<CloudAnchorResult> answer;
        auto done = [&](const CloudAnchorResult& r) { answer = r; };
        if (c.request == Request::Resolve) {
            phone.service.ResolveCloudAnchor(c.cloudId, done);
        } else {
            const auto anchor = phone.service.CreateAnchor(phone.service.cameraPose());
            ASSERT_TRUE(anchor.has_value());
            // A single anchor was created, so its number plus 100 stands for one that the session
            // does not hold.
            phone.service.HostCloudAnchor(c.request == Request::Host ? *anchor : *anchor + 100, done);
        }
        // These come after the request on purpose: the outcome must reflect the session's state
        // when the answer is due, not when it was asked for.
        if (c.loseTracking) phone.service.SetStatusOverride(ARSessionStatus::LostTracking);
        if (c.restartSession) phone.service.StartSession(phone.service.sessionConfig());
        phone.Run(0.1);
        // Failures are held to the same wait, including a request cancelled by a restart.
        EXPECT_FALSE(answer.has_value()) << "answered before its time";
        phone.Run(0.2);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->response, c.expected) << CloudServiceResponseName(answer->response);
        // A failed request must carry no anchor, and a successful one must.
        EXPECT_EQ(answer->anchor != NO_ANCHOR, c.expected == CloudServiceResponse::Success);
    }
}

} // namespace

namespace {

// A cloud anchor on the table top, hosted by one phone; the guest then resolves it with its camera
// where a case puts it.
struct SharedTableAnchor {
    // A point on the table top in room coordinates, and the truth that resolved anchors are
    // measured against.
    static constexpr glm::vec3 SPOT{0.2f, 0.75f, 0.1f};
    // Outlives the host phone, which is local to the constructor. The hosted anchor therefore has
    // to live on in the store after its session is gone.
    SimulatedCloudAnchorStore store;
    std::string cloudId;

    SharedTableAnchor() {
        Phone host(store);
        host.service.SetDevicePose(LookingAt({0.0f, 1.6f, -1.2f}, SPOT));
        host.service.StartSession({.cloudAnchorsEnabled = true});
        host.Run(0.2);
        // Upright in the room, so that a resolved anchor's rotation is its error.
        const auto local =
            host.service.CreateAnchor(Compose(Inverse(host.service.trackingOrigin()), Pose{SPOT}));
        host.service.HostCloudAnchor(*local, [&](const CloudAnchorResult& r) { cloudId = r.cloudId; });
        // Hosting takes no time under QuickSettings, so one frame delivers the id.
        host.Run(FRAME);
    }
};

} // namespace

// Measures the time from the request to the answer on the guest's clock, for an anchor that is in
// view at once, later, or not at all.
TEST(SimulatedARTracking, AResolveFindsItsAnchorOnceTheCameraHasSeenItsSurroundingsForASecond) {
    const glm::vec3 eye{0.0f, 1.5f, -1.5f};
    struct Case {
        const char* name;
        Pose camera;
        /// Where the camera turns after the first second; none: it stays.
        std::optional<Pose> later;
        CloudServiceResponse expected;
        double answeredAfter; ///< seconds, to within a frame
    };
    // The eye is about 1.8 m from the anchor, well within range. The far camera is about 4.7 m
    // away and aimed straight at it, so distance alone makes it fail.
    const Pose lookingAtIt = LookingAt(eye, SharedTableAnchor::SPOT);
    const Pose lookingAway = LookingAt(eye, {0.0f, 1.5f, -5.0f});
    const Pose tooFar = LookingAt({0.0f, 1.5f, -4.5f}, SharedTableAnchor::SPOT);
    // Turning to the anchor after one second gives 1 + 1 = 2 s, since time spent looking away does
    // not count. Without a sighting the request gives up after 10 s.
    const std::vector<Case> cases = {
        {"in view from the start", lookingAtIt, {}, CloudServiceResponse::Success, 1.0},
        {"turned to it after a second", lookingAway, lookingAtIt, CloudServiceResponse::Success, 2.0},
        {"never in view", lookingAway, {}, CloudServiceResponse::ErrorResolvingLocalizationNoMatch, 10.0},
        {"in view but beyond 4 m", tooFar, {}, CloudServiceResponse::ErrorResolvingLocalizationNoMatch, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedTableAnchor shared;
        SimulatedARSettings settings = QuickSettings();
        settings.seed = 5;
        settings.cloudResolveSeconds = 1.0;
        Phone guest(shared.store, settings);
        guest.service.SetDevicePose(c.camera);
        guest.service.StartSession({.cloudAnchorsEnabled = true});
        guest.Run(0.1);
        std::optional<CloudAnchorResult> answer;
        double answeredAt = 0;
        const double askedAt = guest.now;
        guest.service.ResolveCloudAnchor(shared.cloudId, [&](const CloudAnchorResult& r) {
            answer = r;
            answeredAt = guest.now;
        });
        // Stops after 12 s, past the 10 s limit, so a request that is never answered fails the
        // test instead of hanging it. One frame at a time lets the camera turn midway.
        for (int frame = 0; frame < 12 * 60 && !answer; ++frame) {
            if (c.later && guest.now - askedAt >= 1.0) guest.service.SetDevicePose(*c.later);
            guest.Run(FRAME);
        }
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->response, c.expected) << CloudServiceResponseName(answer->response);
        // Turning the camera and delivering the answer both happen on whole frames, hence a
        // tolerance of two and a half of them.
        EXPECT_NEAR(answeredAt - askedAt, c.answeredAfter, 2.5 * FRAME);
    }
}

// Repeats hosting and resolving under twelve fixed seeds. Each answer must keep its bounds, and
// the collected results must vary, which a constant delay or a perfect resolve would not.
TEST(SimulatedARTracking, CloudAnswersAreDrawnFromTheSeedWithinTheirBounds) {
    SharedTableAnchor shared;
    std::vector<double> hostSeconds;
    float largestError = 0, largestTurn = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SimulatedARSettings settings = QuickSettings();
        settings.seed = seed;
        settings.cloudHostMinSeconds = 1.0;
        settings.cloudHostMaxSeconds = 3.0;
        Phone phone(shared.store, settings);
        phone.service.SetDevicePose(LookingAt({0.0f, 1.5f, -1.5f}, SharedTableAnchor::SPOT));
        phone.service.StartSession({.cloudAnchorsEnabled = true});
        phone.Run(0.1);

        const auto local = phone.service.CreateAnchor(phone.service.cameraPose());
        std::optional<double> hostedAfter;
        const double askedAt = phone.now;
        phone.service.HostCloudAnchor(*local,
                                      [&](const CloudAnchorResult&) { hostedAfter = phone.now - askedAt; });
        std::optional<CloudAnchorResult> resolved;
        // Asked while the hosting request is still pending, so both are in flight together.
        phone.service.ResolveCloudAnchor(shared.cloudId, [&](const CloudAnchorResult& r) { resolved = r; });
        // Longer than the slowest hosting time of 3 s, so both answers are due before the checks.
        phone.Run(3.1);
        ASSERT_TRUE(hostedAfter && resolved);
        hostSeconds.push_back(*hostedAfter);
        EXPECT_GE(*hostedAfter, 1.0);
        // Answers arrive on a Tick, so one drawn close to 3 s may come slightly later.
        EXPECT_LE(*hostedAfter, 3.0 + 1.5 * FRAME);

        ASSERT_EQ(resolved->response, CloudServiceResponse::Success);
        // The anchor was hosted without rotation in the room, so in room coordinates any angle
        // left here is the resolve's own error.
        const Pose room =
            Compose(phone.service.trackingOrigin(), *phone.service.AnchorPose(resolved->anchor));
        const float error = glm::distance(room.position, SharedTableAnchor::SPOT);
        const float turn = glm::degrees(glm::angle(room.rotation));
        EXPECT_LE(error, 0.01f + 1e-4f);
        EXPECT_LE(turn, 0.5f + 1e-3f);
        largestError = std::max(largestError, error);
        largestTurn = std::max(largestTurn, turn);
    }
    // The draws differ between seeds, and the error is real, not zero.
    EXPECT_GT(*std::max_element(hostSeconds.begin(), hostSeconds.end()) -
                  *std::min_element(hostSeconds.begin(), hostSeconds.end()),
              0.5);
    // Looks at the largest error over the seeds, because a single draw may happen to be close to
    // zero.
    EXPECT_GT(largestError, 0.002f);
    EXPECT_GT(largestTurn, 0.1f);
}
