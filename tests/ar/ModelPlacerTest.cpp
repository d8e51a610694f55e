// Both hoop placers on the simulated phone: create at the first plane hit, follow the aim, turn with a
// drag, confirm and reset; air mode; hits that must not place; the joining phone.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/ar/ARKitPlaneGenerator.h"
#include "game/ar/ARKitPointCloudParticles.h"
#include "game/ar/ARRootTemplates.h"
#include "game/ar/DetectedPlaneGenerator.h"
#include "game/ar/ModelPlacerARCore.h"
#include "game/ar/ModelPlacerARKit.h"
#include "game/ar/PointCloudVisualizer.h"
#include "game/core/LevelData.h"
#include "game/scenes/PlaySceneParts.h"
#include "platform/net/NetworkSession.h"
#include "tests/ar/ARGame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

// The air mode test uses this height twice: as the logged text "verticalOffset: 2.9" and,
// multiplied by the scene size, in the expected position. A new value needs the logged text
// changed as well.
constexpr float BACKBOARD_HEIGHT = 2.9f;
const glm::vec3 TABLE_CENTRE{0.0f, 0.75f, 0.0f};
const glm::vec3 EYE{0.0f, 1.6f, -1.2f};

// A hoop with the parts the placer and the air mode touch: a stand that hides and a backboard that stays.
engine::Template TestHoop() {
    return {"TestHoop", [](engine::GameObject& root) {
                auto& engine = root.engine();
                engine.CreateObject("floor", &root);
                engine.CreateObject("mast", &root);
                engine.CreateObject("rim", &root);
                engine.CreateObject("backboard", &root).transform().localPosition = {0.0f, BACKBOARD_HEIGHT,
                                                                                     0.0f};
            }};
}

// The phone at eye, turned so that the placers' aiming point (a third up the screen) looks at target.
platform::Pose AimingAt(const glm::vec3& eye, const glm::vec3& target, float fieldOfView = 60.0f) {
    // The direction must not be straight up or down: taking its share out of +y would then leave a
    // zero vector, which cannot be normalised.
    const glm::vec3 direction = glm::normalize(target - eye);
    const glm::vec3 up = glm::normalize(glm::vec3(0, 1, 0) - direction.y * direction);
    // A third up the screen is a third of the half height below the centre, so the tangent of the
    // angle is a third of that of the half field of view: for 60 degrees, atan(0.577 / 3) is about
    // 10.9 degrees. Raising the camera's forward by this angle leaves the target that far below
    // the centre.
    const float a = std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) / 3.0f);
    return LookingAt(eye, eye + std::cos(a) * direction + std::sin(a) * up);
}

struct FakeSession : platform::NetworkSession {
    bool server = false;
    bool IsRunning() const override { return true; }
    bool IsServer() const override { return server; }
    void LoadSceneOnAllPhones(const std::string&) override {}
    void Shutdown() override {}
};

struct PlacementGame : ARGame {
    explicit PlacementGame(engine::RuntimePlatform platform, GameMode mode,
                           float sceneSize = SceneSizes::Floor, platform::NetworkSession* session = nullptr)
        : ARGame(platform, AddPlayPlacement) {
        if (session) engine.ProvideService<platform::NetworkSession>(session);
        MarkWelcomeClosed();
        // The tracker's values are static and outlive a game, so each game sets mode, size and
        // level again, and does so before the scene loads so that its objects find them from the
        // start.
        GameStateTracker::gameMode = mode;
        GameStateTracker::sceneSize = sceneSize;
        GameStateTracker::levelData =
            std::make_shared<LevelData>(LevelData{.levelName = "LEVEL_CLASSIC", .hoop = TestHoop()});
        ar.SetDevicePose(AimingAt(EYE, TABLE_CENTRE));
        engine.LoadSceneNow("Later");
    }
    ModelPlacer* placer() const { return engine.FindObjectOfType<ModelPlacer>(); }
    // Null both before a hoop is made and after it has been destroyed, since placedModel is a Ref
    // that lets go of a destroyed object.
    engine::GameObject* hoop() const { return placer() ? placer()->placedModel.get() : nullptr; }
    /// A world point in the room.
    glm::vec3 InRoom(const glm::vec3& world) const {
        return platform::TransformPoint(ar.trackingOrigin(), world);
    }
    engine::Camera* camera() const {
        return engine::Application::platform == engine::RuntimePlatform::IPhonePlayer
                   ? FindARKitCamera(engine)
                   : FindARCoreCamera(engine);
    }
    bool PlaneVisualizerLives(bool iphone) const {
        return iphone ? engine.FindObjectOfType<ARKitPlaneGenerator>() != nullptr
                      : engine.FindObjectOfType<DetectedPlaneGenerator>() != nullptr;
    }
    bool PointCloudLives(bool iphone) const {
        return iphone ? engine.FindObjectOfType<ARKitPointCloudParticles>() != nullptr
                      : engine.FindObjectOfType<PointCloudVisualizer>() != nullptr;
    }
    /// A horizontal drag of the given pixels across the middle of the screen.
    void Drag(float pixels) {
        auto& input = engine.System<engine::Input>();
        const glm::vec2 start{300.0f, 1400.0f};
        input.QueueTouch(0, engine::TouchPhase::Began, start);
        Frames(1);
        // Four moves in a frame each: 200 pixels arrive as offsets of 50, 100, 150 and 200. The
        // touch then ends where the last move left it, so letting go adds no movement.
        for (int step = 1; step <= 4; ++step) {
            input.QueueTouch(0, engine::TouchPhase::Moved,
                             start + glm::vec2(pixels * float(step) / 4.0f, 0.0f));
            Frames(1);
        }
        input.QueueTouch(0, engine::TouchPhase::Ended, start + glm::vec2(pixels, 0.0f));
        Frames(1);
    }
};

// Drops the height and leaves a unit heading, so the dot product of two results is the cosine of
// the angle between them seen from above. A vertical vector has no heading and must not be passed
// in.
glm::vec3 Flat(const glm::vec3& v) {
    return glm::normalize(glm::vec3(v.x, 0.0f, v.z));
}

TEST(ModelPlacer, CreatesFollowsTurnsConfirmsAndResets) {
    struct Case {
        const char* name;
        engine::RuntimePlatform platform;
        GameMode mode;
    };
    const std::vector<Case> cases = {
        {"ARCore, Adventure", engine::RuntimePlatform::Android, GameMode::Adventure},
        {"ARCore, hosting", engine::RuntimePlatform::Android, GameMode::Server},
        {"ARKit, Free Style", engine::RuntimePlatform::IPhonePlayer, GameMode::FreeStyle},
        {"ARKit, hosting", engine::RuntimePlatform::IPhonePlayer, GameMode::Server},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool iphone = c.platform == engine::RuntimePlatform::IPhonePlayer;
        const bool hosting = c.mode == GameMode::Server;
        engine::LogCapture log;
        PlacementGame game(c.platform, c.mode);
        // Only the running platform's placer is left.
        ASSERT_EQ(game.engine.FindObjectsOfType<ModelPlacer>(true).size(), 1u);
        ModelPlacer* placer = game.placer();
        ASSERT_NE(placer, nullptr);
        EXPECT_EQ(dynamic_cast<ModelPlacerARKit*>(placer) != nullptr, iphone);

        // Searching: the table is not found yet.
        game.Seconds(0.5);
        EXPECT_EQ(placer->modelPlacementState, ModelPlacementState::SearchingPlane);
        EXPECT_EQ(game.hoop(), nullptr);

        // Created at the first plane hit, at the scene's scale, facing the player.
        game.Seconds(0.7);
        // About 1.2 simulated seconds have passed by now, against 0.5 at the check before, so the
        // table is found somewhere in between. All later stages need the hoop, so a failure has to
        // stop the test here.
        ASSERT_EQ(placer->modelPlacementState, ModelPlacementState::UserPlacingModel);
        engine::GameObject* hoop = game.hoop();
        ASSERT_NE(hoop, nullptr);
        EXPECT_EQ(log.Count("Creating model"), 1);
        EXPECT_NEAR(game.InRoom(hoop->transform().position()).y, TABLE_CENTRE.y, 0.01f);
        EXPECT_EQ(hoop->transform().localScale, glm::vec3(SceneSizes::Floor));
        const glm::vec3 eye = game.camera()->transform().position();
        // 0.99 is the cosine of about 8 degrees, the most the hoop's heading may be off the
        // direction to the camera.
        EXPECT_GT(glm::dot(Flat(eye - hoop->transform().position()), Flat(hoop->transform().forward())),
                  0.99f);
        EXPECT_FALSE(game.PointCloudLives(iphone));
        EXPECT_TRUE(game.PlaneVisualizerLives(iphone));
        EXPECT_NE(placer->ARCamera.get(), nullptr);
        if (iphone) {
            ASSERT_NE(hoop->parent(), nullptr);
            EXPECT_EQ(hoop->parent()->name(), "User Anchor");
        } else {
            EXPECT_TRUE(static_cast<ModelPlacerARCore*>(placer)->currentHit.has_value());
        }

        // Following the aim: the host keeps to plane hits, a single player slides over the found surface.
        const glm::vec3 elsewhere{0.3f, 0.75f, 0.2f};
        game.ar.SetDevicePose(AimingAt(EYE, elsewhere));
        game.Frames(5);
        const glm::vec3 at = game.InRoom(hoop->transform().position());
        if (hosting) {
            EXPECT_TRUE(Near(at, elsewhere, 0.01f));
        } else {
            const engine::Transform& view = placer->ARCamera->transform();
            // The expected place is where the ray from the camera crosses the horizontal plane at
            // the hoop's height. With the hoop 0.85 below the camera and ray.y at -0.5, the factor
            // is -0.85 / -0.5 = 1.7. The ray needs no normalising, since dividing by its y takes
            // out its length.
            const glm::vec3 ray = view.forward() + ModelPlacer::AIM_DROP;
            const float worldHeight = hoop->transform().position().y;
            const glm::vec3 expected = view.position() + ray * ((worldHeight - view.position().y) / ray.y);
            EXPECT_TRUE(Near(hoop->transform().position(), expected, 0.01f));
            // The slide uses another ray than the plane hit, so it must miss the aimed point by
            // more than 5 cm; this tells sliding from following hits.
            EXPECT_FALSE(Near(at, elsewhere, 0.05f));
        }

        // A drag to the right turns the hoop to its left about its own up axis.
        const glm::vec3 before = hoop->transform().forward();
        game.Drag(200.0f);
        EXPECT_GE(log.Count("rotation recognizer fired: "), 1);
        // The y of the cross product is the sine of the turn about the up axis: turning from +z
        // towards +x makes it positive, so a value below -0.01 means more than about half a degree
        // the other way.
        EXPECT_LT(glm::cross(before, hoop->transform().forward()).y, -0.01f);
        EXPECT_TRUE(Near(hoop->transform().up(), {0.0f, 1.0f, 0.0f}, 1e-4f));

        // Confirmed.
        const glm::quat rotation = hoop->transform().rotation();
        placer->FinishPlacement();
        EXPECT_EQ(log.Count("Finishing Placement!"), iphone ? 0 : 1);
        EXPECT_EQ(placer->modelPlacementState, ModelPlacementState::ModelIsPlaced);
        EXPECT_TRUE(placer->IsModelPlaced());
        EXPECT_EQ(placer->panRecognizer, nullptr);
        // Compares the four components directly, so a quaternion of opposite sign would fail even
        // though it stands for the same rotation.
        EXPECT_LT(glm::length(
                      glm::vec4(placer->modelRotation.x - rotation.x, placer->modelRotation.y - rotation.y,
                                placer->modelRotation.z - rotation.z, placer->modelRotation.w - rotation.w)),
                  1e-5f);
        game.Frames(1);
        EXPECT_FALSE(game.PlaneVisualizerLives(iphone));
        // The host's local hoop goes: the shared one comes with the anchor.
        EXPECT_EQ(game.hoop() == nullptr, hosting);
        if (!hosting) {
            const glm::vec3 fixed = hoop->transform().position();
            game.ar.SetDevicePose(AimingAt(EYE, TABLE_CENTRE));
            game.Frames(5);
            EXPECT_TRUE(Near(hoop->transform().position(), fixed, 1e-5f));
        }

        // Reset: searching again; the next plane hit makes a new hoop, the old one stays.
        const engine::Ref<engine::GameObject> old = placer->placedModel;
        placer->ResetPlacement();
        EXPECT_EQ(placer->modelPlacementState, ModelPlacementState::SearchingPlane);
        EXPECT_FALSE(placer->isModelCreated);
        EXPECT_FALSE(placer->IsModelPlaced());
        game.ar.SetDevicePose(AimingAt(EYE, TABLE_CENTRE));
        // Two frames are enough this time because the table was found long ago; only the first
        // search has to wait for it.
        game.Frames(2);
        EXPECT_EQ(placer->modelPlacementState, ModelPlacementState::UserPlacingModel);
        ASSERT_NE(game.hoop(), nullptr);
        EXPECT_NE(game.hoop(), old.get());
        EXPECT_EQ(old.get() != nullptr, !hosting);
    }
}

TEST(ModelPlacer, AirModeHangsTheHoopInFrontOfTheCameraUntilAPlaneTakesOver) {
    struct Case {
        const char* name;
        engine::RuntimePlatform platform;
        GameMode mode;
        bool plane_takes_over; // after air mode is switched off
    };
    const std::vector<Case> cases = {
        {"ARCore, hosting", engine::RuntimePlatform::Android, GameMode::Server, true},
        {"ARCore, Adventure", engine::RuntimePlatform::Android, GameMode::Adventure, false},
        {"ARKit, hosting", engine::RuntimePlatform::IPhonePlayer, GameMode::Server, true},
        {"ARKit, Free Style", engine::RuntimePlatform::IPhonePlayer, GameMode::FreeStyle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        PlacementGame game(c.platform, c.mode, SceneSizes::Table);
        ModelPlacer* placer = game.placer();
        ASSERT_NE(placer, nullptr);
        // Switched on before any plane is found: the hoop appears at once.
        placer->airModeOn = true;
        // A single frame is too short for a plane to be found, which the check on planes()
        // confirms, so the hoop can come only from air mode.
        game.Frames(1);
        ASSERT_EQ(placer->modelPlacementState, ModelPlacementState::UserPlacingModel);
        engine::GameObject* hoop = game.hoop();
        ASSERT_NE(hoop, nullptr);
        EXPECT_TRUE(game.ar.planes().empty());
        EXPECT_FALSE(hoop->FindChild("mast")->activeSelf());
        EXPECT_TRUE(hoop->FindChild("backboard")->activeSelf());
        EXPECT_TRUE(log.Contains("verticalOffset: 2.9"));
        // The backboard sits at the centre of the view, the scaled distance away.
        const float depth = SceneSizes::Table * placer->airModePlaceDistance;
        const glm::vec3 centre = game.camera()->ViewportToWorldPoint({0.5f, 0.5f, depth});
        // The hoop's origin lies below the centre of the view by the scaled height of its
        // backboard: at a size of 0.12 that is 2.9 * 0.12 = 0.348.
        EXPECT_TRUE(
            Near(hoop->transform().position() + glm::vec3(0.0f, BACKBOARD_HEIGHT * SceneSizes::Table, 0.0f),
                 centre, 1e-4f));

        // Off again once the table is found.
        placer->airModeOn = false;
        const glm::vec3 floating = hoop->transform().position();
        game.Seconds(1.2);
        ASSERT_FALSE(game.ar.planes().empty());
        if (c.plane_takes_over) {
            EXPECT_NEAR(game.InRoom(hoop->transform().position()).y, TABLE_CENTRE.y, 0.01f);
            EXPECT_TRUE(hoop->FindChild("mast")->activeSelf());
        } else {
            // No surface stand-in was made in air mode, so the single-player move has nothing to slide on.
            EXPECT_TRUE(Near(hoop->transform().position(), floating, 1e-5f));
            EXPECT_FALSE(hoop->FindChild("mast")->activeSelf());
        }
        // Still one creation in both outcomes: the plane takes over the existing hoop and does not
        // make a second.
        EXPECT_EQ(log.Count("Creating model"), 1);
    }
}

// Each setup keeps the placer disabled while it brings the situation about, so that no hoop is
// made on the way there.
TEST(ModelPlacer, HitsThatAreNoFrontOfAPlaneCreateNothing) {
    struct Case {
        const char* name;
        std::function<void(PlacementGame&)> setUp;
        const char* logLine; // expected, or null
    };
    const std::vector<Case> cases = {
        {"a plane seen from below",
         [](PlacementGame& game) {
             // The table is found while the placer waits, then the phone goes under it.
             game.placer()->SetEnabled(false);
             game.Seconds(1.2);
             ASSERT_FALSE(game.ar.planes().empty());
             // From 0.3 high the phone looks up at a table top at 0.75. The 0.25 to the side keeps
             // the view off the vertical, where AimingAt could not work out its up direction.
             game.ar.SetDevicePose(AimingAt({0.0f, 0.3f, -0.25f}, TABLE_CENTRE));
             game.Frames(1);
             game.placer()->SetEnabled(true);
         },
         "Hit at back of the current DetectedPlane"},
        {"a feature point before any plane",
         [](PlacementGame& game) {
             game.placer()->SetEnabled(false);
             // Two frames give feature points but no plane yet; the assertions on the raycast
             // below make sure of both.
             game.Frames(2);
             const auto& cloud = game.ar.pointCloud();
             const auto point =
                 std::find_if(cloud.begin(), cloud.end(), [&](const platform::FeaturePoint& p) {
                     // The point must have a normal, because the raycast below takes only such
                     // points, and no neighbour within 6 cm that the ray could hit in its place.
                     return p.hasNormal &&
                            std::none_of(cloud.begin(), cloud.end(), [&](const platform::FeaturePoint& q) {
                                return q.id != p.id && glm::length(q.position - p.position) < 0.06f;
                            });
                 });
             ASSERT_NE(point, cloud.end());
             // The cloud is in world coordinates and the phone's pose in room coordinates, hence
             // the conversion.
             game.ar.SetDevicePose(AimingAt(EYE, game.InRoom(point->position)));
             game.Frames(1);
             const glm::vec2 aim{540.0f, 2340.0f / 3.0f};
             const auto hit =
                 game.ar.Raycast(aim, platform::TrackableHitFlags::PlaneWithinPolygon |
                                          platform::TrackableHitFlags::FeaturePointWithSurfaceNormal);
             // Proves that the aim does hit a feature point; otherwise the case could pass merely
             // because the ray met nothing.
             ASSERT_TRUE(hit.has_value());
             ASSERT_EQ(hit->kind, platform::TrackableKind::FeaturePoint);
             game.placer()->SetEnabled(true);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        PlacementGame game(engine::RuntimePlatform::Android, GameMode::Adventure);
        c.setUp(game);
        // A failed ASSERT inside setUp returns only from the lambda, so the loop has to ask for it
        // and stop the test itself.
        if (HasFatalFailure()) return;
        game.Frames(3);
        EXPECT_EQ(game.placer()->modelPlacementState, ModelPlacementState::SearchingPlane);
        EXPECT_EQ(game.hoop(), nullptr);
        EXPECT_EQ(log.Count("Creating model"), 0);
        if (c.logLine) {
            EXPECT_GE(log.Count(c.logLine), 1);
        }
        // Confirming with no hoop changes nothing.
        game.placer()->FinishPlacement();
        EXPECT_EQ(game.placer()->modelPlacementState, ModelPlacementState::SearchingPlane);
    }
}

TEST(ModelPlacer, TheNetworkRoleSetsTheModeAndAJoiningPhoneNeverPlaces) {
    struct Case {
        const char* name;
        bool server;
        // The host starts in Adventure, so finding Server after the first frame shows that the
        // session's role was applied; the joining phone is Client from the start and must stay so.
        GameMode modeAtLoad, modeAfterStart;
        bool places;
    };
    const std::vector<Case> cases = {
        {"hosting", true, GameMode::Adventure, GameMode::Server, true},
        {"joining", false, GameMode::Client, GameMode::Client, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the game and so destroyed after it, which keeps the pointer given to the
        // engine valid for the game's whole life.
        FakeSession session;
        session.server = c.server;
        PlacementGame game(engine::RuntimePlatform::Android, c.modeAtLoad, SceneSizes::Floor, &session);
        game.Frames(1);
        EXPECT_EQ(GameStateTracker::gameMode, c.modeAfterStart);
        // A joining phone takes the visualisers down at once and never makes a hoop.
        EXPECT_EQ(game.PlaneVisualizerLives(false), c.places);
        EXPECT_EQ(game.PointCloudLives(false), c.places);
        // Longer than the 1.2 seconds in which a placing phone gets its hoop, so a missing hoop
        // means that the phone does not place, not that it is still searching.
        game.Seconds(1.5);
        EXPECT_EQ(game.hoop() != nullptr, c.places);
        EXPECT_EQ(game.placer()->modelPlacementState,
                  c.places ? ModelPlacementState::UserPlacingModel : ModelPlacementState::SearchingPlane);
    }
}

} // namespace
