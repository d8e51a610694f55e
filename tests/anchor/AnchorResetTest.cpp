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
#include "tests/anchor/AnchorMatch.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using anchortest::AnchorMatch;
using anchortest::HOOP_SPOT;
using game::GameState;

struct QuietLog {
    QuietLog() { engine::Log::SetStderr(false); }
    ~QuietLog() { engine::Log::SetStderr(true); }
};

constexpr glm::vec3 AWAY{0.0f, 1.5f, -6.0f};

bool WaitForState(AnchorMatch& match, int phone, GameState state, double seconds = 5.0) {
    return match.RunUntil([&] { return match.State(phone) == int(state); }, seconds);
}

template <class T> size_t Count(AnchorMatch& match, int phone) {
    return match.phones[phone].In([&] { return match.phones[phone].engine().FindObjectsOfType<T>().size(); });
}

template <class T> T* Find(AnchorMatch& match, int phone) {
    return match.phones[phone].In([&] { return match.phones[phone].engine().FindObjectOfType<T>(); });
}

/// The hoop entities the phone has (templates BeachTorvelRoot to WinterSeniorRoot).
size_t SharedHoops(AnchorMatch& match, int phone) {
    return match.phones[phone].In([&] {
        size_t count = 0;
        for (platform::net::NetworkEntity* e :
             match.phones[phone].engine().Service<platform::net::NetworkLayer>()->Entities())
            count += e->templateId() >= int(game::EntityTemplates::BeachTorvelRoot) &&
                     e->templateId() <= int(game::EntityTemplates::WinterSeniorRoot);
        return count;
    });
}

size_t Lines(AnchorMatch& match, int phone, const std::string& text) {
    const auto texts = match.phones[phone].log().Texts();
    return size_t(std::count(texts.begin(), texts.end(), text));
}

size_t ReportsFrom(AnchorMatch& match, int phone) {
    const uint64_t id = match.phones[phone].In([] { return game::CharacterObjectRegistry::MyCharacterId(); });
    return size_t(std::count(match.heard[0]->reports.begin(), match.heard[0]->reports.end(), id));
}

void ExpectAligned(AnchorMatch& match, int phone) {
    const auto alignment = match.Alignment(phone);
    EXPECT_LE(alignment.errorCm, 1.0);
    EXPECT_LE(alignment.errorDeg, 0.5);
}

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
        anchor.transform().localPosition = {1.2f, 0.7f, -0.5f};
        anchor.transform().localRotation = c.anchorTurn;

        game::ARCoreWorldOriginHelper helper;
        helper.ARCoreDeviceTransform = &root;
        helper.SetWorldOrigin(anchor.transform(), false);
        EXPECT_LT(glm::length(anchor.transform().position()), 1e-5f);
        EXPECT_LT(glm::angle(anchor.transform().rotation()), 1e-3f);

        // Once only, unless asked to reset.
        engine::LogCapture log;
        root.transform().SetPosition({0, 0, 0});
        helper.SetWorldOrigin(anchor.transform(), false);
        EXPECT_TRUE(log.Contains("The World Origin can be set only once."));
        EXPECT_EQ(root.transform().position(), glm::vec3(0.0f));
        helper.SetWorldOrigin(anchor.transform(), true);
        EXPECT_LT(glm::length(anchor.transform().position()), 1e-5f);
    }
}

TEST(AnchorReset, TheHostsResetLetsItPlaceAndShareANewAnchorAndHoop) {
    QuietLog quiet;
    AnchorMatch match(2, 51);
    ASSERT_TRUE(match.Start(1));
    match.drivers[1]->spot = AWAY; // the joining phone does not find the first anchor
    ASSERT_TRUE(WaitForState(match, 0, GameState::Server_WaitingClientToFindAnchor, 10.0));
    ASSERT_TRUE(match.RunUntil(
        [&] { return !Find<game::AnchorEntityController>(match, 1)->m_CloudAnchorId.empty(); }));
    const std::string firstId = Find<game::AnchorEntityController>(match, 1)->m_CloudAnchorId;

    ASSERT_TRUE(match.Tap(0, "ServerAnchorHostedPanel", game::RESET_ANCHOR_BUTTON));
    EXPECT_TRUE(match.phones[0].log().Contains("Inside ResetAR"));
    ASSERT_TRUE(WaitForState(match, 0, GameState::SearchingPlane, 4.0));
    // The first anchor and hoop are gone on every phone.
    match.RunUntil([&] { return SharedHoops(match, 1) == 0; }, 1.0);
    for (int phone : {0, 1}) {
        EXPECT_EQ(SharedHoops(match, phone), 0u);
        EXPECT_EQ(Count<game::AnchorEntityController>(match, phone), 0u);
    }

    // The host places again; this time the joining phone looks at the table.
    match.drivers[0] = std::make_unique<dribbix::sim::SharedAnchorDriver>(match.phones[0].engine(),
                                                                          match.phones[0].hand(), HOOP_SPOT);
    match.drivers[1]->spot = HOOP_SPOT;
    ASSERT_TRUE(match.ShareAnchor());
    ASSERT_TRUE(WaitForState(match, 0, GameState::Server_WaitingClickToStartMulti));
    const std::string secondId = Find<game::AnchorEntityController>(match, 1)->m_CloudAnchorId;
    EXPECT_NE(secondId, firstId);
    for (int phone : {0, 1}) {
        EXPECT_EQ(SharedHoops(match, phone), 1u);
        EXPECT_EQ(Count<game::Hoop>(match, phone), 1u);
        EXPECT_EQ(Count<game::AnchorEntityController>(match, phone), 1u);
    }
    EXPECT_EQ(Lines(match, 0, "spawnanchor"), 2u);
    EXPECT_EQ(ReportsFrom(match, 0), 2u);
    EXPECT_EQ(ReportsFrom(match, 1), 1u);
    ExpectAligned(match, 1);
}

TEST(AnchorReset, AfterTheStartAResolveMovesTheOriginQuietlyAndALateReportChangesNothing) {
    QuietLog quiet;
    AnchorMatch match(2, 61);
    ASSERT_TRUE(match.Start(1));
    ASSERT_TRUE(match.ShareAnchor());
    ASSERT_TRUE(WaitForState(match, 0, GameState::Server_WaitingClickToStartMulti));

    // A late second report from the same player.
    match.phones[1].In([&] { Find<game::CloudAnchorStatus>(match, 1)->SendResolvedStatus(); });
    ASSERT_TRUE(match.RunUntil([&] { return ReportsFrom(match, 1) == 2; }));
    match.Step();
    EXPECT_EQ(match.State(0), int(GameState::Server_WaitingClickToStartMulti));
    EXPECT_TRUE(match.phones[0].In(
        [&] { return match.phones[0].engine().Find("ServerWaitingToStartGamePanel") != nullptr; }));

    // The match starts on both phones; then the joining phone restarts its AR and resolves again.
    for (int phone : {0, 1})
        match.phones[phone].In(
            [&] { Find<game::GameIntroController>(match, phone)->ActivateMultiplayerGamePlayPanel(); });
    const auto* session = Find<game::ARCoreSession>(match, 1);
    const glm::vec3 rootBefore = session->transform().position();
    const platform::Pose originBefore = match.phones[1].ar().trackingOrigin();
    match.phones[1].In([&] { Find<game::AnchorSpawner>(match, 1)->ResetAR(); });
    ASSERT_TRUE(match.RunUntil(
        [&] {
            return Lines(match, 1,
                         "Client successfully resolved Cloud Anchor " +
                             Find<game::AnchorEntityController>(match, 1)->m_CloudAnchorId + ".") == 2;
        },
        10.0));
    match.Frames(3);
    EXPECT_TRUE(match.phones[1].log().Contains("Cloud anchors enabled: True"));
    EXPECT_NE(match.phones[1].ar().trackingOrigin().position, originBefore.position);
    EXPECT_NE(Find<game::ARCoreSession>(match, 1)->transform().position(), rootBefore);
    EXPECT_EQ(match.State(1), int(GameState::PlayingMulti));
    EXPECT_EQ(ReportsFrom(match, 1), 2u);
    ExpectAligned(match, 1);
}

TEST(AnchorReset, AnIPhoneHostMakesItsAnchorOnce) {
    QuietLog quiet;
    AnchorMatch match(1, 71);
    match.phones[0].In([] { engine::Application::platform = engine::RuntimePlatform::IPhonePlayer; });
    ASSERT_TRUE(match.Start(0));
    ASSERT_TRUE(match.ShareAnchor());
    const size_t anchors = Count<game::ARAnchor>(match, 0);
    match.Frames(60);
    EXPECT_EQ(Count<game::ARAnchor>(match, 0), anchors);
    EXPECT_EQ(Lines(match, 0, "spawnanchor"), 1u);
    EXPECT_TRUE(WaitForState(match, 0, GameState::Server_WaitingClickToStartMulti));
}

} // namespace
