// On a jittery path a state sent right after its entity's creation can overtake the creation. The
// receiver keeps it and applies it once the creation is there, without waiting for the sender's resend;
// it does not acknowledge it, so the resend still brings what is lost on the way.
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkStates.h"
#include "tests/net/NetPhones.h"

#include <gtest/gtest.h>

using namespace nettest;
using namespace game;

namespace {

struct EarlyCase {
    const char* name;
    bool hostOwns;        // the host creates the entity and the client receives it, or the reverse
    double resendSeconds; // the senders' resend time; beyond the run, only a kept state can arrive
    double withinSeconds; // game time the name has to arrive in
};

} // namespace

TEST(EarlyStates, AStateThatOvertookItsEntitysCreationArrivesAllTheSame) {
    const EarlyCase cases[] = {
        {"the host's entity, with the usual resend", true, 0.35, 10.0},
        {"the host's entity, no resend in time", true, 60.0, 0.5},
        {"the client's entity, no resend in time", false, 60.0, 0.5},
    };
    for (const EarlyCase& c : cases)
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            NetPhones phones({.latencySeconds = 0.03, .jitterSeconds = 0.02}, seed);
            const SessionLayerSettings settings{.resendAfterSeconds = c.resendSeconds};
            Phone& host = phones.Add(NetworkSchema(), settings);
            Phone& client = phones.Add(NetworkSchema(), settings);
            ASSERT_TRUE(phones.Host(host) && phones.Join(client));
            Phone& owner = c.hostOwns ? host : client;
            Phone& viewer = c.hostOwns ? client : host;
            NetworkEntity* own = owner.layer->Instantiate(int(EntityTemplates::Character), glm::vec3(0),
                                                          glm::quat(1, 0, 0, 0));
            Character::Of(own)->Name("Owner Phone"); // set once, never again
            const NetworkId id = own->networkId();
            EXPECT_TRUE(phones.RunUntil(
                [&] {
                    NetworkEntity* seen = viewer.Entity(id);
                    return seen && Character::Of(seen)->Name() == "Owner Phone";
                },
                c.withinSeconds));
        }
}
