// The session layer between phones on the in-memory relay: joining, entities and their states, events,
// late joiners, leaving, and the handshake's refusal of a phone that runs another schema.
#include "engine/core/Log.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkEvents.h"
#include "game/multiplayer/NetworkStates.h"
#include "tests/net/NetPhones.h"

#include <gtest/gtest.h>

using namespace nettest;
using game::Character;
using game::EntityTemplates;

namespace {

constexpr int CHARACTER = int(EntityTemplates::Character);

// The name is set in the same step as the creation, and null passes through if Instantiate gives
// no entity.
NetworkEntity* MakeCharacter(Phone& phone, const std::string& name) {
    NetworkEntity* entity = phone.layer->Instantiate(CHARACTER, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (entity) Character::Of(entity)->Name(name);
    return entity;
}

// The marker stands for an entity that has not arrived yet, which lets a wait call this from its
// first step on.
std::string NameOn(Phone& phone, NetworkId id) {
    auto character = Character::Of(phone.Entity(id));
    return character ? character->Name() : "<none>";
}

} // namespace

// The tutorial: a host and a client meet, each creates its character, and each sees the other's name.
TEST(SessionTest, TwoPhonesMeetAndSeeEachOthersCharacters) {
    NetPhones phones;
    Phone& host = phones.Add();
    Phone& client = phones.Add();
    ASSERT_TRUE(phones.Host(host));
    EXPECT_TRUE(host.heard->HeardNotice("session created"));
    ASSERT_TRUE(phones.Join(client));
    EXPECT_TRUE(host.heard->HeardNotice("connected"));
    EXPECT_TRUE(host.layer->IsServer());
    EXPECT_TRUE(client.layer->IsClient());

    // The creator knows the id at once, and it names the same entity on the other phone, so each
    // side's copy can be looked up by it.
    const NetworkId hostId = MakeCharacter(host, "Ada")->networkId();
    const NetworkId clientId = MakeCharacter(client, "Bo")->networkId();
    ASSERT_TRUE(
        phones.RunUntil([&] { return NameOn(client, hostId) == "Ada" && NameOn(host, clientId) == "Bo"; }));

    EXPECT_TRUE(host.Entity(hostId)->IsOwner());
    EXPECT_FALSE(client.Entity(hostId)->IsOwner());
    EXPECT_EQ(client.Entity(hostId)->templateId(), CHARACTER);
    EXPECT_NE(hostId, clientId);
    // The order matters: each phone attaches its own character when it makes it and the other's
    // when it arrives, so the client's list is the host's in reverse.
    const std::vector<std::pair<TemplateId, NetworkId>> both{{CHARACTER, hostId}, {CHARACTER, clientId}};
    EXPECT_EQ(host.heard->attached, both);
    EXPECT_EQ(client.heard->attached,
              (std::vector<std::pair<TemplateId, NetworkId>>{{CHARACTER, clientId}, {CHARACTER, hostId}}));
}

TEST(SessionTest, ALateJoinerReceivesEveryLiveEntityWithItsCurrentState) {
    NetPhones phones;
    Phone& host = phones.Add();
    Phone& first = phones.Add();
    ASSERT_TRUE(phones.Host(host));
    ASSERT_TRUE(phones.Join(first));
    NetworkEntity* hostCharacter = MakeCharacter(host, "Ada");
    const NetworkId firstId = MakeCharacter(first, "Bo")->networkId();
    phones.Run(0.5);
    Character::Of(hostCharacter)->Score(42);
    // Only the owner may write, so Bo's score is set on first's own entity. Both scores change
    // after the characters have had time to spread, so a late joiner given the creation values
    // would fail.
    Character::Of(first.Entity(firstId))->Score(7);
    NetworkEntity* gone =
        host.layer->Instantiate(int(EntityTemplates::Bonus), glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
    // The bonus gets time to spread before it is detached, and the detach gets time too, so the
    // joiner meets a session where it once existed.
    phones.Run(0.5);
    host.layer->Detach(*gone);
    phones.Run(0.5);

    Phone& late = phones.Add();
    ASSERT_TRUE(phones.Join(late));
    ASSERT_TRUE(phones.RunUntil([&] {
        auto a = Character::Of(late.Entity(hostCharacter->networkId()));
        auto b = Character::Of(late.Entity(firstId));
        return a && b && a->Score() == 42 && a->Name() == "Ada" && b->Score() == 7 && b->Name() == "Bo";
    }));
    // The late phone made no character of its own, so the count is just Ada and Bo.
    EXPECT_EQ(late.layer->Entities().size(), 2u); // the detached bonus is not sent
}

TEST(SessionTest, AnOwnersEntitiesDetachEverywhereWhenItLeavesAndTheHostsLeavingClosesTheSession) {
    NetPhones phones;
    Phone& host = phones.Add();
    Phone& a = phones.Add();
    Phone& b = phones.Add();
    ASSERT_TRUE(phones.Host(host));
    ASSERT_TRUE(phones.Join(a));
    ASSERT_TRUE(phones.Join(b));
    const NetworkId ofA = MakeCharacter(a, "A")->networkId();
    const NetworkId ofHost = MakeCharacter(host, "H")->networkId();
    // b must hold both entities first; otherwise their absence later could just mean that they
    // never arrived.
    ASSERT_TRUE(phones.RunUntil([&] { return b.Entity(ofA) && b.Entity(ofHost); }));

    a.layer->Shutdown();
    ASSERT_TRUE(phones.RunUntil([&] { return !host.Entity(ofA) && !b.Entity(ofA); }));
    // One entry exactly: a's leaving takes its character along and leaves the host's alone.
    EXPECT_EQ(b.heard->detached, (std::vector<std::pair<TemplateId, NetworkId>>{{CHARACTER, ofA}}));

    host.layer->Shutdown();
    ASSERT_TRUE(phones.RunUntil([&] { return !b.layer->IsConnected(); }));
    EXPECT_TRUE(b.layer->Entities().empty());
    EXPECT_TRUE(b.heard->HeardNotice("disconnected: host left"));
}

TEST(SessionTest, ASceneLoadedByTheHostLoadsOnEveryPhoneAndALateJoinerLoadsItToo) {
    HostAndClient s;
    NetPhones& phones = s.phones;
    Phone& host = s.host;
    Phone& client = s.client;
    ASSERT_TRUE(host.layer->LoadScene(4));
    ASSERT_TRUE(phones.RunUntil([&] { return client.heard->HeardNotice("scene 4"); }));
    EXPECT_TRUE(host.heard->HeardNotice("scene 4"));
    EXPECT_EQ(client.engine.activeSceneName(), "Lobby");
    EXPECT_FALSE(host.layer->LoadScene(3));   // the unused index
    EXPECT_FALSE(client.layer->LoadScene(2)); // only the host loads for everyone

    // The host's entities come to the late joiner after its scene load, with their state.
    NetworkEntity* anchor =
        host.layer->Instantiate(int(game::EntityTemplates::CloudAnchor), {}, {1, 0, 0, 0});
    game::AnchorState::Of(anchor)->AnchorCloudid("ua-0123456789abcdef");
    phones.Step();
    Phone& late = phones.Add();
    ASSERT_TRUE(phones.Join(late));
    ASSERT_TRUE(phones.RunUntil([&] { return late.heard->HeardNotice("scene 4"); }));
    // The handle is empty until the anchor has arrived, so the wait tests it before reading the
    // id.
    ASSERT_TRUE(phones.RunUntil([&] {
        auto copy = game::AnchorState::Of(late.Entity(anchor->networkId()));
        return copy && copy->AnchorCloudid() == "ua-0123456789abcdef";
    }));

    // A phone that declines a load stays where it is; the others follow.
    late.layer->SetSceneLoadFilter([](int scene) { return scene != 2; });
    ASSERT_TRUE(host.layer->LoadScene(2));
    // The client's notice shows that the load has gone out; the extra run gives the late phone the
    // same chance, so that its missing notice means declined and not merely delayed.
    ASSERT_TRUE(phones.RunUntil([&] { return client.heard->HeardNotice("scene 2"); }));
    phones.Run(0.5);
    EXPECT_EQ(late.engine.activeSceneName(), "Lobby");
    EXPECT_FALSE(late.heard->HeardNotice("scene 2"));
}

TEST(SessionTest, AHostRefusesAPhoneThatRunsAnotherSchemaWithAClearLogLine) {
    // The layers keep the schema they are given, so this copy is declared before phones and is
    // destroyed after it.
    platform::net::SchemaDesc other = game::NetworkSchema();
    // A single renamed property is enough for a refusal; type numbers and keys stay as they were.
    other.states[0].properties[0].name = "wind";
    NetPhones phones;
    Phone& host = phones.Add();
    Phone& stranger = phones.Add(other);
    engine::LogCapture log;
    ASSERT_TRUE(phones.Host(host));
    EXPECT_FALSE(phones.Join(stranger));
    EXPECT_TRUE(stranger.heard->HeardNotice("connect refused"));
    EXPECT_EQ(host.layer->stats().refusedHandshakes, 1u);
    EXPECT_EQ(log.Count("Refused phone"), 1);
    // The capture hears both phones, as they run in one process. The refusal line counted above
    // comes once, while the reason is logged on either side.
    EXPECT_EQ(log.Count("network schema differs"), 2); // the host's line and the refused phone's
}
