// On a jittery path a state sent right after its entity's creation can overtake the creation: the
// receiver, which cannot apply it yet, must not acknowledge it and so lose it for good, but get it again.
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkStates.h"
#include "tests/net/NetPhones.h"

#include <gtest/gtest.h>

using namespace nettest;
using namespace game;

TEST(EarlyStates, AStateThatOvertookItsEntitysCreationArrivesAllTheSame) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        NetPhones phones({.latencySeconds = 0.03, .jitterSeconds = 0.02}, seed);
        Phone& host = phones.Add();
        Phone& client = phones.Add();
        ASSERT_TRUE(phones.Host(host) && phones.Join(client));
        NetworkEntity* own =
            host.layer->Instantiate(int(EntityTemplates::Character), glm::vec3(0), glm::quat(1, 0, 0, 0));
        Character::Of(own)->Name("Host Phone"); // set once, never again: only a resend can bring it
        const NetworkId id = own->networkId();
        EXPECT_TRUE(phones.RunUntil([&] {
            NetworkEntity* seen = client.Entity(id);
            return seen && Character::Of(seen)->Name() == "Host Phone";
        }));
    }
}
