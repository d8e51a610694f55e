// The shared anchor across phones: the host places the hoop, hosts the anchor and spawns the shared
// hoop; the others resolve the anchor in their own tracking frames, make it their world origin and
// report; the host offers its start once every player has reported, and the hoop stands at one place in
// the room on every phone.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ar/DetectedPlaneGenerator.h"
#include "game/ar/ModelPlacerARCore.h"
#include "game/ar/PointCloudVisualizer.h"
#include "game/core/GameState.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "tests/anchor/AnchorExpect.h"

#include <gtest/gtest.h>

namespace {

using anchortest::AnchorMatch;
using anchortest::ExpectAligned;
using anchortest::QuietLog;
using game::GameState;

TEST(SharedAnchor, TheHostsHoopStandsAtOnePlaceInTheRoomOnEveryPhone) {
    QuietLog quiet;
    AnchorMatch match(3, 11);
    ASSERT_TRUE(match.Start(2)) << match.error();
    ASSERT_TRUE(match.ShareAnchor());
    // The last report is on its way to the host.
    EXPECT_TRUE(match.phones.RunUntil(
        [&] { return match.State(0) == int(GameState::Server_WaitingClickToStartMulti); }, 120));
    for (int phone : {1, 2}) {
        SCOPED_TRACE(phone);
        EXPECT_EQ(match.State(phone), int(GameState::Client_WaitingServerToStartMulti));
        // A joining phone never places: its placer is off, and took the surface visualisers with it.
        EXPECT_EQ(match.Find<game::ModelPlacerARCore>(phone), nullptr);
        EXPECT_EQ(match.Find<game::DetectedPlaneGenerator>(phone), nullptr);
        EXPECT_EQ(match.Find<game::PointCloudVisualizer>(phone), nullptr);
        const auto alignment = match.Alignment(phone);
        EXPECT_LE(alignment.errorCm, anchortest::MAX_ERROR_CM);
        EXPECT_LE(alignment.errorDeg, anchortest::MAX_ERROR_DEG);
        EXPECT_GE(match.phones[phone].In(
                      [&] { return dribbix::sim::ResolveAttempts(match.phones[phone].engine()); }),
                  1);
    }
    // Every phone's own tracking frame lies elsewhere in the room: the origin shift did the aligning.
    EXPECT_NE(match.phones[1].ar().trackingOrigin().position, match.phones[0].ar().trackingOrigin().position);
    // Each player reported once, the host included, and the host's record of every player says so.
    EXPECT_EQ(match.heard[0]->reports.size(), 3u);
    EXPECT_TRUE(
        match.phones[0].In([] { return game::CharacterObjectRegistry::CheckIfEveryoneResolvedAnchor(); }));
    // The host's start control is there to be pressed.
    EXPECT_TRUE(match.Tap(0, "ServerWaitingToStartGamePanel", "StartGameButton"));
}

} // namespace
