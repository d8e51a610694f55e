// The other players' phones as the window draws them, from three phones in one session's play scene.
#include "apps/play/OtherPhones.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/shot/Self.h"
#include "platform/desktop/net/SessionLayer.h"
#include "platform/net/NetworkEntity.h"
#include "platform/net/NetworkLayer.h"
#include "tests/support/PhonesInPlay.h"

#include <gtest/gtest.h>

namespace {

struct QuietLog {
    QuietLog() { engine::Log::SetStderr(false); }
    ~QuietLog() { engine::Log::SetStderr(true); }
};

TEST(OtherPhones, EachOtherPlayerHoldsAPhoneAtTheirMarkerInTheirColour) {
    QuietLog quiet; // before the phones, so that their ends stay quiet too
    test_support::PhonesInPlay play({.phones = {.phones = 3, .seed = 5}});
    ASSERT_EQ(play.error, "");
    play.StandAt(1, {1.0f, 1.4f, -2.0f});
    play.StandAt(2, {-1.0f, 1.3f, -2.5f});
    play.phones.Seconds(1.0);

    const auto solids = play.On(0, [&] { return dribbix::play::OtherPhoneSolids(play.phones[0].engine()); });
    // Three parts a phone (back, screen, lens), for the two other players and not for this one.
    ASSERT_EQ(solids.size(), 6u);
    for (int other : {1, 2}) {
        SCOPED_TRACE("phone " + std::to_string(other));
        // Where phone 0 shows that player's marker, and the colour it holds for them.
        const platform::net::NetworkId player = play.CharacterOf(other);
        const glm::vec3 marker = play.On(0, [&] {
            auto& layer = test_support::PhonesInPlay::Layer(play.phones[0]);
            for (const game::Self* self : play.phones[0].engine().FindObjectsOfType<game::Self>()) {
                const auto* entity = layer.EntityOf(self->gameObject());
                if (entity && !entity->IsOwner() && platform::net::SameCreator(entity->networkId(), player))
                    return self->transform().position();
            }
            return glm::vec3(1e9f);
        });
        const engine::Color colour = play.ColorOn(0, player);
        ASSERT_GT(colour.a, 0.0f);
        int backs = 0;
        for (const auto& solid : solids)
            if (solid.color == colour && glm::distance(glm::vec3(solid.model[3]), marker) < 1e-4f) ++backs;
        EXPECT_EQ(backs, 1);
    }
}

} // namespace
