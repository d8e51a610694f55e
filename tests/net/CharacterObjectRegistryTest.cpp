// The player registry: colours by arrival, the iteration order after removals, and what the host and a
// client send.
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkEvents.h"
#include "tests/net/NetPhones.h"

#include <gtest/gtest.h>

using namespace nettest;
using namespace game;

namespace {

// The registry is static and outlives the phones. This destructor runs before that of the base, so
// the records and the layer pointer are dropped while the host's layer still exists.
struct Registry : HostAndClient {
    Registry() { CharacterObjectRegistry::UseNetworkLayer(host.layer.get()); }
    ~Registry() {
        CharacterObjectRegistry::EraseALL();
        CharacterObjectRegistry::UseNetworkLayer(nullptr);
    }
    // The phone that instantiates owns the entity; another phone gets its copy only after frames
    // have run.
    NetworkEntity& NewCharacter(Phone& on) {
        return *on.layer->Instantiate(int(EntityTemplates::Character), {}, glm::quat(1, 0, 0, 0));
    }
    std::vector<NetworkId> Order() const {
        std::vector<NetworkId> ids;
        for (const CharacterRecord& r : CharacterObjectRegistry::AllPlayersDictionary().Records())
            ids.push_back(r->netid);
        return ids;
    }
};

} // namespace

TEST(CharacterObjectRegistryTest, TheHostColoursPlayersByArrivalAndSendsEachColour) {
    Registry r;
    // Four colours are given out in order; from the fifth player on, everyone is white.
    const std::vector<engine::Color> expected{{0.898f, 0.224f, 0.208f, 1},
                                              {0.263f, 0.627f, 0.278f, 1},
                                              {0.224f, 0.286f, 0.671f, 1},
                                              {1, 0.702f, 0, 1},
                                              {1, 1, 1, 1},
                                              {1, 1, 1, 1}};
    std::vector<NetworkId> ids;
    for (size_t i = 0; i < expected.size(); ++i) {
        NetworkEntity& e = r.NewCharacter(r.host);
        ids.push_back(e.networkId());
        EXPECT_EQ(CharacterObjectRegistry::CreatePlayer(e.networkId(), e)->color, expected[i]) << i;
    }
    EXPECT_EQ(CharacterObjectRegistry::MyCharacterId(), ids.back()); // the host owns them all here
    // No frame ran during the loop, so all six colour events are still on their way here.
    ASSERT_TRUE(r.phones.RunUntil([&] { return r.client.heard->events.size() == expected.size(); }));
    EXPECT_EQ(r.client.heard->events[1],
              "[SetColor CharacterColor=RGBA(0.263, 0.627, 0.278, 1.000) clientid=" + std::to_string(ids[1]) +
                  "]");

    // A colour is not freed by a leaving player: the next arrival takes the colour of the new count.
    for (size_t i = 2; i < ids.size(); ++i)
        CharacterObjectRegistry::RemoveCharacter(ids[i]);
    // Four of six records are gone and two remain, so the newcomer counts as the third and gets
    // expected[2], although that colour was given out before.
    NetworkEntity& late = r.NewCharacter(r.host);
    EXPECT_EQ(CharacterObjectRegistry::CreatePlayer(late.networkId(), late)->color, expected[2]);
}

TEST(CharacterObjectRegistryTest, ARecordAddedAfterRemovalsTakesThePlaceOfTheLastRemoved) {
    Registry r;
    std::vector<NetworkId> ids;
    for (int i = 0; i < 5; ++i) {
        // Entities are made up front and registered later, so the order under test comes from
        // CreatePlayer and RemoveCharacter alone.
        NetworkEntity& e = r.NewCharacter(r.host);
        ids.push_back(e.networkId());
    }
    const NetworkId A = ids[0], B = ids[1], C = ids[2], D = ids[3], E = ids[4];
    struct Step {
        std::vector<NetworkId> add, remove;
        std::vector<NetworkId> order;
    };
    // Freed places are reused last in, first out. With A, B, C in places 0, 1, 2, removing B frees
    // 1 and D takes it. Removing A and then C frees 0 and then 2, so E gets 2 and B gets 0, which
    // reads B, D, E.
    const std::vector<Step> steps{
        {{A, B, C}, {}, {A, B, C}},       {{}, {B}, {A, C}}, {{D}, {}, {A, D, C}}, {{}, {A, C}, {D}},
        {{E, B}, {}, {B, D, E}},          // C's place was freed last, so E takes it; B then takes A's
        {{}, {ids[0] + 1000}, {B, D, E}}, // an unknown id is ignored
    };
    // All steps act on the same registry, each starting from the order the previous one left.
    for (const Step& s : steps) {
        for (NetworkId id : s.add)
            CharacterObjectRegistry::CreatePlayer(id, *r.host.Entity(id));
        for (NetworkId id : s.remove)
            CharacterObjectRegistry::RemoveCharacter(id);
        EXPECT_EQ(r.Order(), s.order);
    }
}

TEST(CharacterObjectRegistryTest, LookupsResolveStatusAndErasing) {
    Registry r;
    EXPECT_TRUE(CharacterObjectRegistry::CheckIfEveryoneResolvedAnchor()); // nobody to wait for
    NetworkEntity& hostCharacter = r.NewCharacter(r.host);
    const NetworkId clientsId = r.NewCharacter(r.client).networkId();
    // The client's character is registered through the host's copy, which must have arrived first.
    ASSERT_TRUE(r.phones.RunUntil([&] { return r.host.Entity(clientsId) != nullptr; }));
    NetworkEntity* clientCharacter = r.host.Entity(clientsId); // the host's copy
    CharacterObjectRegistry::CreatePlayer(hostCharacter.networkId(), hostCharacter);
    CharacterObjectRegistry::CreatePlayer(clientCharacter->networkId(), *clientCharacter);
    CharacterObjectRegistry::UpdateCharacterIsServer(hostCharacter.networkId(), true);
    // The host holds this copy without owning it. That is why MyCharacter below is still the
    // host's character, although the client's was registered last.
    EXPECT_FALSE(
        CharacterObjectRegistry::GetCharacterViaEntityNetworkId(clientCharacter->networkId())->isOwner);
    EXPECT_EQ(CharacterObjectRegistry::ServerCharacter()->netid, hostCharacter.networkId());
    EXPECT_EQ(CharacterObjectRegistry::MyCharacter()->netid, hostCharacter.networkId());
    EXPECT_FALSE(CharacterObjectRegistry::GetCharacterViaEntityNetworkId(12345));

    struct Report {
        NetworkId clientid;
        bool everyone;
    };
    // The reports add up: an unknown id changes nothing, the host's own report leaves the client
    // outstanding, and the client's completes the set.
    for (const Report& report : {Report{12345, false}, Report{hostCharacter.networkId(), false},
                                 Report{clientCharacter->networkId(), true}}) {
        // The event is not sent but handed straight to the registry, so no frames are needed.
        AnchorResolved event = AnchorResolved::Create(*r.host.layer, &hostCharacter);
        event.clientid(report.clientid);
        CharacterObjectRegistry::SetResolveStatus(event);
        EXPECT_EQ(CharacterObjectRegistry::CheckIfEveryoneResolvedAnchor(), report.everyone)
            << report.clientid;
    }

    CharacterObjectRegistry::EraseALL();
    EXPECT_TRUE(CharacterObjectRegistry::AllPlayersDictionary().empty());
    EXPECT_EQ(CharacterObjectRegistry::MyCharacterId(), hostCharacter.networkId()); // ids are kept
    EXPECT_FALSE(CharacterObjectRegistry::ServerCharacter());
}

TEST(CharacterObjectRegistryTest, AClientNeitherColoursNorSendsColours) {
    Registry r;
    // Takes the place of the host's layer set by the fixture, so the registry now acts as it would
    // on a client phone.
    CharacterObjectRegistry::UseNetworkLayer(r.client.layer.get());
    NetworkEntity& mine = r.NewCharacter(r.client);
    const CharacterRecord record = CharacterObjectRegistry::CreatePlayer(mine.networkId(), mine);
    // All zeros, alpha included, is the colour of a record that was given none; white would mean a
    // fifth or later player.
    EXPECT_EQ(record->color, (engine::Color{0, 0, 0, 0}));
    CharacterObjectRegistry::SendCharacterColor(mine.networkId(), {1, 0, 0, 1});
    // Gives a sent event ample time to arrive, so that an empty list means nothing was sent.
    r.phones.Run(1.0);
    EXPECT_TRUE(r.host.heard->events.empty());
}
