// The world-origin shift for any turn of the anchor, the resets of the shared anchor, late reports, and
// the iPhone path's one anchor.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ar/ARAnchor.h"
#include "game/ar/ARCoreSession.h"
#include "game/core/GameState.h"
#include "game/hoop/Hoop.h"
#include "game/modes/GameIntroController.h"
#include "game/multiplayer/ARCoreWorldOriginHelper.h"
#include "game/multiplayer/AnchorEntityController.h"
#include "game/multiplayer/AnchorSpawner.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/CloudAnchorStatus.h"
#include "game/multiplayer/CloudAnchorsController.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/scenes/PlaySceneParts.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/net/NetworkLayer.h"
#include "tests/anchor/AnchorExpect.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using anchortest::AnchorMatch;
using anchortest::ExpectAligned;
using anchortest::HOOP_SPOT;
using anchortest::QuietLog;
using game::GameState;

/// The hoop entities the phone has (templates BeachTorvelRoot to WinterSeniorRoot).
size_t SharedHoops(AnchorMatch& match, int phone) {
    // Adding a bool per entity counts one for each template id inside the range, both ends
    // included, so the check rests on the hoop templates being numbered without a gap between
    // those two. The query runs inside In, in that phone's own context, as the other queries on a
    // phone do.
    return match.phones[phone].In([&] {
        size_t count = 0;
        for (platform::net::NetworkEntity* e :
             match.phones[phone].engine().Service<platform::net::NetworkLayer>()->Entities())
            count += e->templateId() >= int(game::EntityTemplates::BeachTorvelRoot) &&
                     e->templateId() <= int(game::EntityTemplates::WinterSeniorRoot);
        return count;
    });
}

// The helper moves the session root, not the anchor. The anchor is the root's child, so the root
// has to take a pose that brings the anchor's world pose to no offset and no turn, whichever way
// the anchor itself is turned.
TEST(WorldOrigin, TheAnchorLandsOnTheOriginHoweverItIsTurned) {
    struct Case {
        const char* name;
        glm::quat anchorTurn;
    };
    const glm::vec3 up{0, 1, 0}, right{1, 0, 0}, forward{0, 0, 1};
    const std::vector<Case> cases = {
        {"upright", glm::quat(1, 0, 0, 0)},
        {"turned about the vertical", glm::angleAxis(glm::radians(70.0f), up)},
        {"tilted", glm::angleAxis(glm::radians(25.0f), right)},
        {"turned, tilted and rolled", glm::angleAxis(glm::radians(40.0f), up) *
                                          glm::angleAxis(glm::radians(-15.0f), right) *
                                          glm::angleAxis(glm::radians(10.0f), forward)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        // The session root somewhere in the world, turned; the anchor below it, where tracking put it.
        auto& root = engine.CreateObject("ARCore");
        root.transform().SetPosition({0.4f, -0.2f, 1.1f});
        root.transform().SetRotation(glm::angleAxis(glm::radians(-35.0f), up));
        auto& anchor = engine.CreateObject("Anchor", &root);
        // This is relative to the root. With the root turned -35 degrees about the vertical, the
        // anchor starts at about (1.67, 0.5, 1.38) in the world, some 2.2 from the origin, so the
        // checks below cannot pass without a real shift.
        anchor.transform().localPosition = {1.2f, 0.7f, -0.5f};
        anchor.transform().localRotation = c.anchorTurn;

        // Each case needs a new helper, because one helper accepts an origin only once unless told
        // to reset.
        game::ARCoreWorldOriginHelper helper;
        helper.ARCoreDeviceTransform = &root;
        helper.SetWorldOrigin(anchor.transform(), false);
        EXPECT_LT(glm::length(anchor.transform().position()), 1e-5f);
        // The angle is in radians, so the limit is about 0.06 degrees.
        EXPECT_LT(glm::angle(anchor.transform().rotation()), 1e-3f);

        // Once only, unless asked to reset.
        engine::LogCapture log;
        // Putting the root back at zero takes the anchor off the origin again. The refused call
        // must then leave the root at exactly zero, which is why the comparison has no tolerance,
        // and the forced call must align once more.
        root.transform().SetPosition({0, 0, 0});
        helper.SetWorldOrigin(anchor.transform(), false);
        EXPECT_TRUE(log.Contains("The World Origin can be set only once."));
        EXPECT_EQ(root.transform().position(), glm::vec3(0.0f));
        helper.SetWorldOrigin(anchor.transform(), true);
        EXPECT_LT(glm::length(anchor.transform().position()), 1e-5f);
    }
}

// The reset comes while the host is still waiting for the joining phone, so the first anchor is
// hosted and spawned but resolved by the host alone. Everything after it must come from the second
// anchor.
TEST(AnchorReset, TheHostsResetLetsItPlaceAndShareANewAnchorAndHoop) {
    QuietLog quiet;
    AnchorMatch match(2, 51);
    ASSERT_TRUE(match.Start(1)) << match.error();
    match.drivers[1]->spot = anchortest::LOOK_AWAY; // the joining phone does not find the first anchor
    ASSERT_TRUE(match.WaitForState(0, GameState::Server_WaitingClientToFindAnchor, 10.0));
    // The id is read from the joining phone's copy of the anchor entity, which has to receive it
    // over the network. Waiting until it is filled makes the later comparison one between two real
    // ids.
    ASSERT_TRUE(match.RunUntil(
        [&] { return !match.Find<game::AnchorEntityController>(1)->m_CloudAnchorId.empty(); }));
    const std::string firstId = match.Find<game::AnchorEntityController>(1)->m_CloudAnchorId;

    // The tap goes through the pointer routing, so the button's wiring is tested along with the
    // reset behind it.
    ASSERT_TRUE(match.Tap(0, "ServerAnchorHostedPanel", game::RESET_ANCHOR_BUTTON));
    EXPECT_TRUE(match.phones[0].log().Contains("Inside ResetAR"));
    ASSERT_TRUE(match.WaitForState(0, GameState::SearchingPlane, 4.0));
    // The first anchor and hoop are gone on every phone.
    match.RunUntil([&] { return SharedHoops(match, 1) == 0; }, 1.0);
    // The wait above may run out without failing the test; these checks decide. Both phones are
    // looked at because the hoop and the anchor entity exist on each of them.
    for (int phone : {0, 1}) {
        EXPECT_EQ(SharedHoops(match, phone), 0u);
        EXPECT_EQ(match.Count<game::AnchorEntityController>(phone), 0u);
    }

    // The host places again; this time the joining phone looks at the table.
    match.drivers[0] = std::make_unique<dribbix::sim::SharedAnchorDriver>(match.phones[0].engine(),
                                                                          match.phones[0].hand(), HOOP_SPOT);
    match.drivers[1]->spot = HOOP_SPOT;
    ASSERT_TRUE(match.ShareAnchor());
    // ShareAnchor ends when the drivers are done, while the last report may still be on its way to
    // the host, so the host's state needs its own wait.
    ASSERT_TRUE(match.WaitForState(0, GameState::Server_WaitingClickToStartMulti));
    const std::string secondId = match.Find<game::AnchorEntityController>(1)->m_CloudAnchorId;
    EXPECT_NE(secondId, firstId);
    for (int phone : {0, 1}) {
        EXPECT_EQ(SharedHoops(match, phone), 1u);
        EXPECT_EQ(match.Count<game::Hoop>(phone), 1u);
        EXPECT_EQ(match.Count<game::AnchorEntityController>(phone), 1u);
    }
    // The host placed twice, so it spawned two anchors and reported both itself. The joining phone
    // looked away from the first and resolved only the second, hence its single report.
    EXPECT_EQ(match.Logged(0, "spawnanchor"), 2u);
    EXPECT_EQ(match.ReportsFrom(0), 2u);
    EXPECT_EQ(match.ReportsFrom(1), 1u);
    ExpectAligned(match, 1);
}

TEST(AnchorReset, AfterTheStartAResolveMovesTheOriginQuietlyAndALateReportChangesNothing) {
    QuietLog quiet;
    AnchorMatch match(2, 61);
    ASSERT_TRUE(match.Start(1)) << match.error();
    ASSERT_TRUE(match.ShareAnchor());
    ASSERT_TRUE(match.WaitForState(0, GameState::Server_WaitingClickToStartMulti));

    // A late second report from the same player.
    match.phones[1].In([&] { match.Find<game::CloudAnchorStatus>(1)->SendResolvedStatus(); });
    // The first report came from ShareAnchor and the second is the late one just sent.
    ASSERT_TRUE(match.RunUntil([&] { return match.ReportsFrom(1) == 2; }));
    // One more round gives the host time to act on the report, so a wrong change of state would
    // show in the checks that follow.
    match.Step();
    EXPECT_EQ(match.State(0), int(GameState::Server_WaitingClickToStartMulti));
    EXPECT_TRUE(match.phones[0].In(
        [&] { return match.phones[0].engine().Find("ServerWaitingToStartGamePanel") != nullptr; }));

    // The match starts on both phones; then the joining phone restarts its AR and resolves again.
    for (int phone : {0, 1})
        match.phones[phone].In(
            [&] { match.Find<game::GameIntroController>(phone)->ActivateMultiplayerGamePlayPanel(); });
    // The poses are copied before the reset, and the session is looked up again afterwards,
    // because this pointer need not outlive the restart.
    const auto* session = match.Find<game::ARCoreSession>(1);
    const glm::vec3 rootBefore = session->transform().position();
    const platform::Pose originBefore = match.phones[1].ar().trackingOrigin();
    match.phones[1].In([&] { match.Find<game::AnchorSpawner>(1)->ResetAR(); });
    // ShareAnchor already logged this line once, so a count of two means the same cloud anchor was
    // resolved again after the restart.
    ASSERT_TRUE(match.RunUntil(
        [&] {
            return match.Logged(1, "Client successfully resolved Cloud Anchor " +
                                       match.Find<game::AnchorEntityController>(1)->m_CloudAnchorId + ".") ==
                   2;
        },
        10.0));
    // A few more rounds leave time for an unwanted third report to reach the host before the
    // reports are counted.
    match.Frames(3);
    EXPECT_TRUE(match.phones[1].log().Contains("Cloud anchors enabled: True"));
    // The restarted session tracks from another place in the room, so the root has to move as well
    // to bring the same anchor back to the origin. The game state and the two reports from before
    // must stay as they were.
    EXPECT_NE(match.phones[1].ar().trackingOrigin().position, originBefore.position);
    EXPECT_NE(match.Find<game::ARCoreSession>(1)->transform().position(), rootBefore);
    EXPECT_EQ(match.State(1), int(GameState::PlayingMulti));
    EXPECT_EQ(match.ReportsFrom(1), 2u);
    ExpectAligned(match, 1);
}

TEST(AnchorReset, AnIPhoneHostMakesItsAnchorOnce) {
    QuietLog quiet;
    AnchorMatch match(1, 71);
    // The platform is set in the phone's own context and before Start, so the play scene is
    // brought up with it already in place.
    match.phones[0].In([] { engine::Application::platform = engine::RuntimePlatform::IPhonePlayer; });
    ASSERT_TRUE(match.Start(0)) << match.error();
    ASSERT_TRUE(match.ShareAnchor());
    // The number of anchors is taken once the sharing is done, and 60 further rounds must not add
    // to it.
    const size_t anchors = match.Count<game::ARAnchor>(0);
    match.Frames(60);
    EXPECT_EQ(match.Count<game::ARAnchor>(0), anchors);
    EXPECT_EQ(match.Logged(0, "spawnanchor"), 1u);
    // Nobody joined, so the host's own report is enough for it to offer the start.
    EXPECT_TRUE(match.WaitForState(0, GameState::Server_WaitingClickToStartMulti));
}

} // namespace
