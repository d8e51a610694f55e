// The shared anchor's edge cases, failures and resets, each on a few phones in one process.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameState.h"
#include "game/modes/GameIntroController.h"
#include "game/multiplayer/AnchorEntityController.h"
#include "game/multiplayer/AnchorSpawner.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/CloudAnchorStatus.h"
#include "game/multiplayer/CloudAnchorsController.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkSchema.h"
#include "game/multiplayer/NetworkStates.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/net/NetworkLayer.h"
#include "tests/anchor/AnchorExpect.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using anchortest::AnchorMatch;
using anchortest::ExpectAligned;
using anchortest::HOOP_SPOT;
using anchortest::QuietLog;
using game::GameState;
using platform::CloudServiceResponse;

// Each case plays a fresh match through the same steps: Start brings the phones into the play
// scene, before sets the stage, ShareAnchor runs until every playing phone's driver is done, and
// check looks at the outcome. A new case needs only a row here.
TEST(AnchorFlow, EdgeCases) {
    struct Case {
        const char* name;
        int phones;
        int joinAtStart;
        // Runs with the play scene loaded and the sharing still to come. A failing ASSERT in it
        // leaves only this function, and the case goes on to ShareAnchor.
        std::function<void(AnchorMatch&)> before = {};
        std::function<void(AnchorMatch&)> check;
    };
    const std::vector<Case> cases = {
        {"a host alone counts its own report and offers the start",
         1,
         0,
         {},
         [](AnchorMatch& m) {
             EXPECT_TRUE(m.WaitForState(0, GameState::Server_WaitingClickToStartMulti));
             // The host's listener hears the host's own report, so one entry means it counted
             // itself and nobody else.
             EXPECT_EQ(m.heard[0]->reports.size(), 1u);
             EXPECT_TRUE(m.Tap(0, "ServerWaitingToStartGamePanel", "StartGameButton"));
         }},
        {"a client whose first resolve fails finds the anchor on its own and reports once", 2, 1,
         [](AnchorMatch& m) {
             // Queued before the sharing begins, so the failure meets the client's first resolve;
             // the next one gets the normal answer.
             m.phones[1].ar().QueueCloudResponse(CloudServiceResponse::ErrorServiceUnreachable);
         },
         [](AnchorMatch& m) {
             EXPECT_TRUE(m.WaitForState(0, GameState::Server_WaitingClickToStartMulti));
             // The failed attempt and the one that worked; a third would mean it kept on after
             // success.
             EXPECT_EQ(m.Find<game::CloudAnchorsController>(1)->resolveAttempts, 2);
             const std::string id = m.PublishedId(1);
             EXPECT_TRUE(m.phones[1].log().Contains("Client could not resolve Cloud Anchor " + id +
                                                    ": ErrorServiceUnreachable"));
             EXPECT_TRUE(
                 m.phones[1].log().Contains("Cloud Anchor could not be resolved. Will attempt again. "));
             EXPECT_TRUE(m.phones[1].log().Contains("Client successfully resolved Cloud Anchor " + id + "."));
             EXPECT_EQ(m.ReportsFrom(1), 1u);
             ExpectAligned(m, 1);
         }},
        {"a host that confirmed in air mode shares the hoop where it floats", 2, 1,
         [](AnchorMatch& m) {
             // Looking at the wall, where no surface is found, the player asks for air mode.
             m.drivers[0]->spot = anchortest::LOOK_AWAY;
             m.drivers[1]->spot = anchortest::LOOK_AWAY;
             // The drivers act only inside Step, so a frame has to pass for the new spots to count
             // before the taps.
             m.Step();
             ASSERT_TRUE(m.Tap(0, "", "SearchHelpButton"));
             ASSERT_TRUE(m.Tap(0, "", "AirModeButton"));
             // Hoop(0) is dereferenced below, so the host must first have got as far as placing
             // its hoop.
             ASSERT_TRUE(m.WaitForState(0, GameState::Server_WaitingClientToFindAnchor, 10.0));
             // The joining phone looks at the shared hoop, which stands where the host's floated.
             m.drivers[1]->spot = m.Hoop(0)->position;
         },
         [](AnchorMatch& m) {
             EXPECT_TRUE(m.Logged(0, "hit: none (air mode) trackable: 0 anchor: "));
             EXPECT_TRUE(m.WaitForState(0, GameState::Server_WaitingClickToStartMulti));
             ExpectAligned(m, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the match and so destroyed after it, which keeps the log quiet while the
        // phones shut down too.
        QuietLog quiet;
        AnchorMatch match(c.phones, 21);
        ASSERT_TRUE(match.Start(c.joinAtStart)) << match.error();
        if (c.before) c.before(match);
        ASSERT_TRUE(match.ShareAnchor());
        c.check(match);
    }
}

// A copy of the anchor entity on a joining phone whose state already holds the host's id when it
// attaches (a layer may bring the state with the creation); callbacks only fire on later changes.
class ArrivedAnchorEntity final : public platform::net::NetworkEntity {
public:
    explicit ArrivedAnchorEntity(engine::GameObject& object)
        : object_(object), desc_(*game::NetworkSchema().State(game::AnchorState::TYPE)),
          values_(desc_.properties) {
        values_.Set(values_.IndexOf(game::AnchorState::Property::AnchorCloudid), std::string(ID));
    }
    static constexpr const char* ID = "ua-00000000000000a100000001";
    platform::net::NetworkId networkId() const override { return 42; }
    platform::net::TemplateId templateId() const override { return int(game::EntityTemplates::CloudAnchor); }
    bool IsOwner() const override { return false; }
    bool IsAttached() const override { return true; }
    engine::GameObject* gameObject() const override { return &object_; }
    const platform::net::StateDesc& stateDesc() const override { return desc_; }
    const platform::net::StateValues& state() const override { return values_; }
    // Refuses, as this copy is not the owner, and counts the tries so that the test can tell there
    // were none.
    bool SetProperty(int, platform::net::PropertyValue) override {
        ++refusedWrites;
        return false;
    }
    // Says yes but keeps nothing, so no change is ever announced; the controller can learn the id
    // only by reading the state as it attaches.
    bool AddCallback(std::string_view, std::function<void()>) override { return true; }
    bool BindTransform(std::string_view, engine::GameObject&) override { return true; }
    int refusedWrites = 0;

private:
    engine::GameObject& object_;
    // Must stay above values_: members are built in this order, and values_ is made from
    // desc_.properties.
    const platform::net::StateDesc& desc_;
    platform::net::StateValues values_;
};

// No frame is run and no network is started: the controller has to take the id and ask for a
// resolve within OnAttached itself.
TEST(AnchorFlow, AnAnchorEntityThatArrivesWithItsIdResolvesIt) {
    engine::Engine engine;
    auto& object = engine.CreateObject("CloudAnchor");
    auto& anchor = object.AddComponent<game::AnchorEntityController>();
    ArrivedAnchorEntity entity(object);
    anchor.OnAttached(entity);
    EXPECT_EQ(anchor.m_CloudAnchorId, ArrivedAnchorEntity::ID);
    EXPECT_TRUE(anchor.m_ShouldResolve);
    // The copy's id is kept: no write of its own.
    EXPECT_EQ(entity.refusedWrites, 0);
    EXPECT_EQ(game::AnchorState::Of(&entity)->AnchorCloudid(), ArrivedAnchorEntity::ID);
}

// One failure is queued on either the host or the joining phone. A failed hosting ends the case
// there, as nothing gets shared; a failed resolve is followed by a retry that succeeds, so the
// match still completes.
TEST(AnchorFlow, FailedCloudRequestsAreLoggedWithTheirResponse) {
    struct Case {
        const char* name;
        int phone; ///< whose AR service answers with the failure
        CloudServiceResponse response;
        /// The host's state while the failure stands; the joining phone's when it resolved after it.
        GameState hostState;
    };
    const std::vector<Case> cases = {
        {"hosting: service unreachable", 0, CloudServiceResponse::ErrorServiceUnreachable,
         GameState::Server_HostingCloudAnchor},
        {"hosting: dataset processing failed", 0, CloudServiceResponse::ErrorHostingDatasetProcessingFailed,
         GameState::Server_HostingCloudAnchor},
        {"resolving: id not found", 1, CloudServiceResponse::ErrorCloudIdNotFound,
         GameState::Server_WaitingClickToStartMulti},
        {"resolving: internal error", 1, CloudServiceResponse::ErrorInternal,
         GameState::Server_WaitingClickToStartMulti},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        AnchorMatch match(2, 31);
        ASSERT_TRUE(match.Start(1)) << match.error();
        match.phones[c.phone].ar().QueueCloudResponse(c.response);
        const std::string response(platform::CloudServiceResponseName(c.response));
        // When hosting fails, ShareAnchor is expected to run out of time: the drivers cannot all
        // finish, so its 8 simulated seconds, 480 frames, are played in full before the checks.
        if (c.phone == 0) {
            // The host stays on its hosting panel, and nothing reaches the joining phone.
            EXPECT_FALSE(match.ShareAnchor(8.0));
            EXPECT_TRUE(match.phones[0].log().Contains("Failed to host Cloud Anchor: " + response));
            EXPECT_TRUE(match.phones[0].log().Contains("Failed to host Cloud Anchor"));
            EXPECT_EQ(match.State(0), int(c.hostState));
            EXPECT_EQ(match.State(1), int(GameState::Client_WaitingServerToHostAnchor));
            // PublishedId is empty both when the phone has no anchor entity and when the entity
            // has no id yet; either will do here.
            EXPECT_EQ(match.PublishedId(1), "");
            continue;
        }
        // Only one failure was queued, so the joining phone's next try goes through and its driver
        // finishes.
        ASSERT_TRUE(match.ShareAnchor());
        EXPECT_TRUE(match.WaitForState(0, c.hostState));
        EXPECT_TRUE(match.phones[1].log().Contains("Client could not resolve Cloud Anchor " +
                                                   match.PublishedId(1) + ": " + response));
        // The failed try must not send a report, or the host would hear from this phone twice.
        EXPECT_EQ(match.ReportsFrom(1), 1u);
    }
}

TEST(AnchorFlow, TheNetworkGoneWhenTheHostingAnswersShowsTheConnectionError) {
    QuietLog quiet;
    AnchorMatch match(1, 41);
    ASSERT_TRUE(match.Start(0)) << match.error();
    // Waits for the hosting to be under way but not for its answer, so that the shutdown falls
    // between the two. ShareAnchor would run past this point.
    ASSERT_TRUE(
        match.RunUntil([&] { return match.State(0) == int(GameState::Server_HostingCloudAnchor); }, 10.0));
    match.phones[0].In([&] { match.phones[0].engine().Service<platform::net::NetworkLayer>()->Shutdown(); });
    ASSERT_TRUE(match.RunUntil(
        [&] { return match.phones[0].log().Contains("NetWorkErrorCheckYourConncetion"); }, 5.0));
    EXPECT_TRUE(match.phones[0].In(
        [&] { return match.phones[0].engine().Find("ConnectionErrorMessage") != nullptr; }));
    // Tap runs two frames, one after the press and one after the release, by the end of which the
    // message has to be gone.
    EXPECT_TRUE(match.Tap(0, "ConnectionErrorMessage", "ConnectionErrorOkButton"));
    EXPECT_FALSE(match.phones[0].In(
        [&] { return match.phones[0].engine().Find("ConnectionErrorMessage") != nullptr; }));
}

} // namespace
