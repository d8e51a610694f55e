// Which AR root runs, the persistent objects across scenes, the session restart and the session-health
// check with its toasts.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/ar/ARCoreRoot.h"
#include "game/ar/ARCoreSession.h"
#include "game/ar/ARKitRoot.h"
#include "game/ar/ARKitSession.h"
#include "game/ar/ARLifeCycleController.h"
#include "game/ar/ARRootTemplates.h"
#include "game/ar/ARSystemSelector.h"
#include "game/ar/DetectedPlaneGenerator.h"
#include "game/ar/OptimizationManager.h"
#include "tests/ar/ARGame.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace game;
using platform::ARSessionStatus;

namespace {

// The search includes inactive objects, since a root that is switched off would otherwise not be
// found at all. A missing root also gives false, so checks that expect false do not prove that the
// root exists.
bool RootActive(engine::Engine& engine, bool arkit) {
    engine::Component* root = arkit
                                  ? static_cast<engine::Component*>(engine.FindObjectOfType<ARKitRoot>(true))
                                  : engine.FindObjectOfType<ARCoreRoot>(true);
    return root && root->gameObject().activeSelf();
}

// Each case runs from an empty preference store through to a running session. The root either
// starts by itself or waits for SelectARSystem, and both ways must end with one activation, one
// session and the other platform's root still off.
TEST(ARSystemSelection, NoRootRunsUntilTheWelcomeMessageIsClosed) {
    struct Case {
        const char* name;
        engine::RuntimePlatform platform;
        bool playedBefore;
        int welcomeValue;
        bool selectedAtOnce;
        const char* activatedLog;
    };
    // Selection at once needs both the played mark and a welcome value of 1. The second case has
    // the first without the second, and must wait like a first launch.
    const std::vector<Case> cases = {
        {"first launch", engine::RuntimePlatform::Android, false, 0, false, "ARCore Activated"},
        {"played, welcome still open", engine::RuntimePlatform::Android, true, 0, false, "ARCore Activated"},
        {"later launch", engine::RuntimePlatform::Android, true, 1, true, "ARCore Activated"},
        {"later launch on an iPhone", engine::RuntimePlatform::IPhonePlayer, true, 1, true,
         "ARKit Activated"},
        {"first launch on an iPhone", engine::RuntimePlatform::IPhonePlayer, false, 0, false,
         "ARKit Activated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        ARGame game(c.platform);
        // The preferences are written before the scene loads because the selector acts on them
        // during its first frames. For a first launch the played key is left out altogether, not
        // stored as 0.
        if (c.playedBefore) PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::HAS_PLAYED, 1);
        PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::WELCOME_MESSAGE_SHOWN, c.welcomeValue);
        game.engine.LoadSceneNow("First");
        game.Frames(2);
        const bool iphone = c.platform == engine::RuntimePlatform::IPhonePlayer;
        auto* selector = game.engine.FindObjectOfType<ARSystemSelector>();
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->isARSystemSelected, c.selectedAtOnce);
        EXPECT_EQ(RootActive(game.engine, iphone), c.selectedAtOnce);
        EXPECT_FALSE(RootActive(game.engine, !iphone));
        // A root that waits never started a session.
        EXPECT_EQ(game.ar.sessionsStarted(), c.selectedAtOnce ? 1 : 0);

        // Storing the value is not enough here: the selector is asked again by the call, as when
        // the message is closed.
        if (!c.selectedAtOnce) {
            // The welcome message's close button.
            PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::WELCOME_MESSAGE_SHOWN, 1);
            selector->SelectARSystem();
            game.Frames(2);
        }
        EXPECT_TRUE(RootActive(game.engine, iphone));
        EXPECT_FALSE(RootActive(game.engine, !iphone));
        // The capture covers the whole case, so a second activation, from the start or from the
        // later call, would make this 2.
        EXPECT_EQ(log.Count(c.activatedLog), 1);
        EXPECT_EQ(game.ar.sessionsStarted(), 1);
        EXPECT_EQ(game.ar.status(), ARSessionStatus::Tracking);
        // The camera of the running root follows the phone.
        const glm::vec3 eye{0.3f, 1.2f, -1.0f};
        // The device pose is given in room space, but the camera stands in the tracking frame, so
        // the expected position is the eye taken through the inverse of the tracking origin. With
        // an unturned origin at (0, 0, 1), the eye's z of -1 would become -2.
        game.ar.SetDevicePose(LookingAt(eye, {0.0f, 0.75f, 0.0f}));
        game.Frames(1);
        engine::Camera* camera = iphone ? FindARKitCamera(game.engine) : FindARCoreCamera(game.engine);
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(Near(camera->transform().position(),
                         platform::TransformPoint(platform::Inverse(game.ar.trackingOrigin()), eye)));
    }
}

TEST(ARSystemSelection, LaterCopiesOfThePersistentObjectsRemoveThemselves) {
    engine::LogCapture log;
    ARGame game;
    game.MarkWelcomeClosed();
    game.engine.LoadSceneNow("First");
    game.Frames(2);
    // These are the first scene's objects, the ones that must survive. Inactive objects are
    // included because the ARKit root is switched off on Android.
    const engine::Ref<ARSystemSelector> selector(game.engine.FindObjectOfType<ARSystemSelector>(true));
    const engine::Ref<ARCoreRoot> arcore(game.engine.FindObjectOfType<ARCoreRoot>(true));
    const engine::Ref<ARKitRoot> arkit(game.engine.FindObjectOfType<ARKitRoot>(true));
    const engine::Ref<ARLifeCycleController> lifecycle(
        game.engine.FindObjectOfType<ARLifeCycleController>(true));
    ASSERT_TRUE(selector && arcore && arkit && lifecycle);

    // Loading twice shows that the survivors win over every new set of copies, not just over the
    // first. The two frames let the scene load and its copies remove themselves before anything is
    // counted.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        game.engine.LoadScene("Later");
        game.Frames(2);
        struct Kind {
            const char* name;
            std::vector<engine::Component*> live;
            engine::Component* first;
        };
        // The null pointer only carries the type to search for and is never read. The results are
        // gathered as the common base type so that one table can hold all four kinds.
        auto all = [&](auto* sample) {
            using T = std::remove_pointer_t<decltype(sample)>;
            std::vector<engine::Component*> out;
            for (T* t : game.engine.FindObjectsOfType<T>(true))
                out.push_back(t);
            return out;
        };
        for (const Kind& kind : std::vector<Kind>{
                 {"selector", all((ARSystemSelector*)nullptr), selector.get()},
                 {"ARCore root", all((ARCoreRoot*)nullptr), arcore.get()},
                 {"ARKit root", all((ARKitRoot*)nullptr), arkit.get()},
                 {"lifecycle controller", all((ARLifeCycleController*)nullptr), lifecycle.get()},
             }) {
            SCOPED_TRACE(kind.name);
            // This has to be an ASSERT, as the next line reads the first element.
            ASSERT_EQ(kind.live.size(), 1u);
            EXPECT_EQ(kind.live[0], kind.first);
        }
        // The copies changed nothing: the same root runs the same session.
        EXPECT_TRUE(arcore->gameObject().activeSelf());
        EXPECT_FALSE(arkit->gameObject().activeSelf());
        EXPECT_EQ(game.ar.sessionsStarted(), 1);
        // The log has been captured since the first scene, so a copy that got as far as its own
        // start or activation before removing itself would raise these counts to 2.
        EXPECT_EQ(log.Count("On Start Life Cycle"), 1);
        EXPECT_EQ(log.Count("ARCore Activated"), 1);
    }
}

// The restart is followed step by step: the session is gone within the call, the component is back
// after one frame, and the new session is tracking after the second.
TEST(ARSystemSelection, ResetARRecreatesTheARCoreSessionWithItsConfiguration) {
    for (engine::RuntimePlatform platform :
         {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        const bool iphone = platform == engine::RuntimePlatform::IPhonePlayer;
        SCOPED_TRACE(iphone ? "iPhone" : "Android");
        engine::LogCapture log;
        ARGame game(platform);
        game.MarkWelcomeClosed();
        game.engine.LoadSceneNow("First");
        game.ar.SetDevicePose(LookingAt({0.0f, 1.6f, -1.2f}, {0.0f, 0.75f, 0.0f}));
        // Planes have to be found first, or their disappearance after the reset would prove
        // nothing.
        game.Seconds(1.5);
        ASSERT_FALSE(game.ar.planes().empty());
        // This is a copy, so it can still be compared once the session it came from has been
        // destroyed.
        const platform::ARSessionConfig config = game.ar.sessionConfig();
        EXPECT_TRUE(config.cloudAnchorsEnabled);

        game.engine.FindObjectOfType<ARSystemSelector>()->ResetAR();
        EXPECT_TRUE(log.Contains("Inside ResetAR"));
        if (iphone) {
            // The ARCore root is switched off: there is no ARCore session to restart.
            game.Frames(3);
            EXPECT_FALSE(log.Contains("Inside ResetARCo"));
            EXPECT_EQ(game.ar.sessionsStarted(), 1);
            EXPECT_FALSE(game.ar.planes().empty());
            continue;
        }
        EXPECT_TRUE(log.Contains("Inside ResetARCo"));
        // Destroyed at once, with everything the session had found.
        EXPECT_EQ(game.engine.FindObjectOfType<ARCoreSession>(), nullptr);
        EXPECT_FALSE(game.ar.HasSession());
        EXPECT_TRUE(game.ar.planes().empty());
        EXPECT_FALSE(log.Contains("Session will be recreated"));

        game.Frames(1);
        EXPECT_TRUE(log.Contains("Session will be recreated"));
        auto* session = game.engine.FindObjectOfType<ARCoreSession>();
        ASSERT_NE(session, nullptr);
        // The new session must sit on the object that holds the ARCore root, since that object
        // persists across scenes.
        EXPECT_NE(session->gameObject().GetComponent<ARCoreRoot>(), nullptr);
        EXPECT_EQ(session->sessionConfig, config);

        game.Frames(1);
        EXPECT_EQ(game.ar.sessionsStarted(), 2);
        EXPECT_EQ(game.ar.sessionConfig(), config);
        EXPECT_EQ(game.ar.status(), ARSessionStatus::Tracking);
        // The second session starts with none of the first one's planes, and two frames are too
        // few for it to have found its own.
        EXPECT_TRUE(game.ar.planes().empty());
    }
}

// Camera, raycast and plane outlines must all follow the session object's transform. If one of
// them ignored it, the hoop and the view would drift apart once the world origin is shifted.
TEST(ARSystemSelection, TheSessionObjectsPoseCarriesTheWholeARWorld) {
    ARGame game;
    game.MarkWelcomeClosed();
    game.engine.RegisterScene("Play", [](engine::Engine& e) {
        AddARSystemObjects(e);
        e.CreateObject("Planes").AddComponent<DetectedPlaneGenerator>();
    });
    game.engine.LoadSceneNow("Play");
    const glm::vec3 eye{0.4f, 1.5f, -1.1f};
    game.ar.SetDevicePose(LookingAt(eye, {0.0f, 0.75f, 0.0f}));
    game.Seconds(1.5);
    auto* session = game.engine.FindObjectOfType<ARCoreSession>();
    ASSERT_NE(session, nullptr);
    // Put the tracking frame where it lies in the room: world space becomes room space.
    const platform::Pose origin = game.ar.trackingOrigin();
    session->transform().SetPosition(origin.position);
    session->transform().SetRotation(origin.rotation);
    // The frame carries the root's new pose on to the camera and the outlines before they are
    // read. The camera's tracking-space position taken through the origin gives back the eye
    // itself.
    game.Frames(1);
    EXPECT_TRUE(Near(FindARCoreCamera(game.engine)->transform().position(), eye));
    // The point (540, 1170) is the middle of a 1080 by 2340 screen, where the ray runs along the
    // view direction to the table spot at height 0.75.
    const auto hit = session->Raycast({540.0f, 1170.0f}, platform::TrackableHitFlags::PlaneWithinPolygon);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->pose.position.y, 0.75f, 1e-3f);
    const auto& outlines = game.engine.FindObjectOfType<DetectedPlaneGenerator>()->outlines();
    // Without this check an empty list would let the loop below pass with nothing tested.
    ASSERT_FALSE(outlines.empty());
    // Once world space is room space, each corner must lie at the table's height of 0.75 or at
    // height 0.
    for (const PlaneOutline& outline : outlines)
        for (const glm::vec3& corner : outline.corners)
            EXPECT_TRUE(std::abs(corner.y - 0.75f) < 1e-3f || std::abs(corner.y) < 1e-3f);
}

TEST(ARLifeCycle, TheHealthCheckKeepsTheScreenAwakeWhileTrackingAndQuitsOnAFatalProblem) {
    struct Case {
        const char* name;
        std::vector<std::optional<ARSessionStatus>> frames; // scripted status per frame
        bool permissionRefusedFirst = false;
        std::vector<std::string> toasts;
        float sleepTimeout;
    };
    const std::string permission = ARLifeCycleController::PERMISSION_MESSAGE;
    const std::string connection = ARLifeCycleController::CONNECTION_MESSAGE;
    // An empty status leaves the simulated service to report its own. Lost tracking and a pause
    // only give the screen its 15 second timeout back, while a fatal error or a refused permission
    // also shows a toast and starts the quit.
    const std::vector<Case> cases = {
        {"tracking", {std::nullopt, std::nullopt}, false, {}, engine::Screen::NEVER_SLEEP},
        {"tracking lost", {std::nullopt, ARSessionStatus::LostTracking}, false, {}, 15.0f},
        {"paused", {std::nullopt, ARSessionStatus::Paused}, false, {}, 15.0f},
        {"session broken", {ARSessionStatus::ErrorFatal}, false, {connection}, 15.0f},
        {"permission, then broken", {std::nullopt, ARSessionStatus::ErrorFatal}, true, {permission}, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        ARGame game;
        game.MarkWelcomeClosed();
        game.engine.LoadSceneNow("First");
        game.Frames(2);
        auto* controller = game.engine.FindObjectOfType<ARLifeCycleController>();
        ASSERT_NE(controller, nullptr);
        if (c.permissionRefusedFirst) game.ar.SetCameraPermissionGranted(false);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // Permission is back before the second frame, so in the last case that frame's only
            // problem is the broken session. The controller is already quitting by then and must
            // not add the connection toast to the permission one.
            if (i == 1) game.ar.SetCameraPermissionGranted(true);
            game.ar.SetStatusOverride(c.frames[i]);
            game.Frames(1);
            // The check is called by hand after each frame, so it judges the status scripted for
            // that frame.
            controller->_UpdateApplicationLifecycle();
        }
        EXPECT_EQ(game.engine.screen().sleepTimeout, c.sleepTimeout);
        std::vector<std::string> toasts;
        // Searching backwards from position 0 matches only at the start of the line, and 7 is the
        // length of the prefix, so just the message is kept.
        for (const std::string& line : log.Texts())
            if (line.rfind("Toast: ", 0) == 0) toasts.push_back(line.substr(7));
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(controller->m_IsQuitting, !c.toasts.empty());
        // The quit follows the toast half a second later.
        game.Seconds(0.4);
        EXPECT_FALSE(game.engine.quitRequested());
        // The two waits make 0.6 seconds and enclose the half-second delay: no quit at 0.4, and a
        // quit by 0.6 only in the cases that showed a toast.
        game.Seconds(0.2);
        EXPECT_EQ(game.engine.quitRequested(), !c.toasts.empty());
    }
}

TEST(ARLifeCycle, TheBackKeyQuitsAtOnce) {
    ARGame game;
    game.MarkWelcomeClosed();
    game.engine.LoadSceneNow("First");
    game.Frames(1);
    // The key is only queued here. The next frame hands it to the input state, so the check is
    // called straight after that frame.
    game.engine.System<engine::Input>().QueueKeyDown(engine::Key::Back);
    game.Frames(1);
    game.engine.FindObjectOfType<ARLifeCycleController>()->_UpdateApplicationLifecycle();
    // No time passes between the check and this line: unlike a fatal problem, the back key has no
    // toast to wait for.
    EXPECT_TRUE(game.engine.quitRequested());
}

TEST(OptimizationManagerTest, SetsTheFrameRateOncePerProcessAndKeepsTheScreenSize) {
    engine::LogCapture log;
    ARGame game;
    game.engine.screen().width = 1080;
    game.engine.screen().height = 2340;
    // The second component finds the static flag set by the first and does nothing, hence the
    // single log line. ARGame clears the flag when it is destroyed, so each test begins like a new
    // process.
    for (int i = 0; i < 2; ++i)
        game.engine.CreateObject("Optimizer").AddComponent<OptimizationManager>();
    EXPECT_EQ(game.engine.time().targetFrameRate, OptimizationManager::TARGET_FRAME_RATE);
    EXPECT_EQ(game.engine.screen().width, 1080);
    EXPECT_EQ(game.engine.screen().height, 2340);
    EXPECT_EQ(log.Count("Optimization complete"), 1);
}

} // namespace
