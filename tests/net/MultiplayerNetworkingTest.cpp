// The game's seams onto a running session (NetworkSession, ShotNetworking, IntroNetworking,
// ScaleSceneSender), each phone's provided by one MultiplayerNetworking over its layer.
#include "game/multiplayer/MultiplayerNetworking.h"
#include "engine/core/Log.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/shot/RoundScoring.h"
#include "tests/net/NetPhones.h"

#include <gtest/gtest.h>

using namespace nettest;
using namespace game;

namespace {

// These members are built after the base and destroyed before it, so the engines and layers they
// work on exist for their whole life.
struct Seams : HostAndClient {
    MultiplayerNetworking onHost{host.engine, *host.layer};
    MultiplayerNetworking onClient{client.engine, *client.layer};
};

} // namespace

TEST(MultiplayerNetworkingTest, AThrownBallIsAnEntityOfItsThrowerWhosePoseAndColourReachTheOthers) {
    Seams s;
    EXPECT_TRUE(s.onHost.IsRunning());
    EXPECT_TRUE(s.onHost.IsServer());
    EXPECT_FALSE(s.onClient.IsServer());
    NetworkEntity* character =
        s.client.layer->Instantiate(int(EntityTemplates::Character), {}, glm::quat(1, 0, 0, 0));
    Character::Of(character)->Color({0.263f, 0.627f, 0.278f, 1});

    // The template's name decides the entity: "Mighty" becomes EntityTemplates::Mighty, as the
    // host's copy confirms below.
    engine::GameObject* ball =
        s.onClient.CreateEntity(engine::Template{"Mighty", {}}, {0, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(ball);
    EXPECT_TRUE(s.onClient.IsOwner(*ball));
    const NetworkId ballId = s.client.layer->EntityOf(*ball)->networkId();
    // The thrower's id, as the ball's networked behaviour writes it on the thrower's phone.
    BallState::Of(s.client.layer->EntityOf(*ball))->OwnerId(character->networkId());
    // Waits for the owner id as well as for the copy, because the state may arrive later than the
    // entity it belongs to.
    ASSERT_TRUE(s.phones.RunUntil([&] {
        auto* copy = s.host.Entity(ballId);
        return copy && s.onHost.BallOwnerId(*copy->gameObject()) == character->networkId();
    }));
    engine::GameObject* hostCopy = s.host.Entity(ballId)->gameObject();
    EXPECT_FALSE(s.onHost.IsOwner(*hostCopy));
    EXPECT_EQ(s.host.Entity(ballId)->templateId(), int(EntityTemplates::Mighty));
    // A basket's colour is the thrower's in the player registry.
    EXPECT_FALSE(s.onHost.PlayerColor(character->networkId()));
    // PlayerColor reads the registry, not the Color state given to the character above: before
    // this record exists it returns nothing.
    CharacterObjectRegistry::CreatePlayer(character->networkId(), *s.host.Entity(character->networkId()));
    CharacterObjectRegistry::SetCharacterColor(character->networkId(), {0.263f, 0.627f, 0.278f, 1});
    EXPECT_EQ(s.onHost.PlayerColor(character->networkId()), (engine::Color{0.263f, 0.627f, 0.278f, 1}));
    EXPECT_FALSE(s.onHost.PlayerColor(ballId)); // no player's character
    // The registry is static, so its record would otherwise outlive the phones of this test.
    CharacterObjectRegistry::EraseALL();

    // The ball's object publishes its pose; the host's copy follows it.
    ball->transform().localPosition = glm::vec3(0.5f, 2.0f, -1.0f);
    // Exact comparison works because 0.5, 2 and -1 have exact float values.
    ASSERT_TRUE(s.phones.RunUntil(
        [&] { return hostCopy->transform().localPosition == glm::vec3(0.5f, 2.0f, -1.0f); }));

    engine::LogCapture log;
    EXPECT_FALSE(s.onClient.CreateEntity(engine::Template{"Smoke", {}}, {}, glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(log.Contains("The template 'Smoke' carries no entity template id"));
}

// Stands in for the scene's round and keeps each multiplier, so a lost or doubled basket shows.
struct RecordingRound : RoundScoring {
    std::vector<float> baskets;
    void IncrementScore(float multiplier) override { baskets.push_back(multiplier); }
};

// The first basket finds no round and is logged and dropped. The same seam object then reaches a
// round created later, so the round is looked up per basket and not once at construction.
TEST(MultiplayerNetworkingTest, AMultiplayerBasketIsScoredByTheScenesRound) {
    Seams s;
    engine::LogCapture log;
    s.onClient.IncrementScore(2.5f);
    EXPECT_TRUE(log.Contains("A multiplayer basket without a multiplayer round in the scene"));
    auto& round =
        s.client.engine.CreateObject("MultiPlayerGamePlayController").AddComponent<RecordingRound>();
    s.onClient.IncrementScore(2.5f);
    // A single entry: the earlier basket was not saved up for the round.
    EXPECT_EQ(round.baskets, std::vector<float>{2.5f});
}

TEST(MultiplayerNetworkingTest, TheHostsSizeStartAndSceneGoToEveryPhone) {
    Seams s;
    s.onHost.SendScaleScene(SceneSizeState::OutDoor);
    s.onHost.SendSmokeBonusEvent();
    // Both events are awaited together, so the comparison below also checks their order. The enum
    // travels as its number, OutDoor as 2.
    ASSERT_TRUE(s.phones.RunUntil([&] { return s.client.heard->events.size() == 2; }));
    EXPECT_EQ(s.client.heard->events,
              (std::vector<std::string>{"[ScaleScene SceneSize=2]", "[SmokeBonusEvent]"}));
    EXPECT_EQ(s.host.heard->events, s.client.heard->events);

    s.onHost.LoadSceneOnAllPhones("Lobby");
    // The client follows the host's load by itself; nothing is called on its side.
    ASSERT_TRUE(s.phones.RunUntil([&] { return s.client.engine.activeSceneName() == "Lobby"; }));
    engine::LogCapture log;
    s.onHost.LoadSceneOnAllPhones("Leaderboard");
    EXPECT_TRUE(log.Contains("The scene 'Leaderboard' is no network scene; not loaded on every phone"));

    s.onHost.Shutdown();
    EXPECT_FALSE(s.onHost.IsRunning());
    // The host is down at once, but the client needs frames to learn of it.
    ASSERT_TRUE(s.phones.RunUntil([&] { return !s.client.layer->IsConnected(); }));
}
