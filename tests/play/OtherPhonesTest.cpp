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

// Where phone `on` shows the marker of the player whose character is `player`.
glm::vec3 MarkerOn(test_support::PhonesInPlay& play, int on, platform::net::NetworkId player) {
    return play.On(on, [&] {
        auto& layer = test_support::PhonesInPlay::Layer(play.phones[on]);
        for (const game::Self* self : play.phones[on].engine().FindObjectsOfType<game::Self>()) {
            const auto* entity = layer.EntityOf(self->gameObject());
            if (entity && !entity->IsOwner() && platform::net::SameCreator(entity->networkId(), player))
                return self->transform().position();
        }
        return glm::vec3(1e9f);
    });
}

glm::vec3 OwnMarkerOn(test_support::PhonesInPlay& play, int on) {
    return play.On(on, [&] {
        auto& layer = test_support::PhonesInPlay::Layer(play.phones[on]);
        for (const game::Self* self : play.phones[on].engine().FindObjectsOfType<game::Self>()) {
            const auto* entity = layer.EntityOf(self->gameObject());
            if (entity && entity->IsOwner()) return self->transform().position();
        }
        return glm::vec3(1e9f);
    });
}

TEST(OtherPhones, EachOtherPlayerHoldsAPhoneSizedPhoneWithItsScreenLitInTheirColour) {
    QuietLog quiet; // before the phones, so that their ends stay quiet too
    test_support::PhonesInPlay play({.phones = {.phones = 3, .seed = 5}});
    ASSERT_EQ(play.error, "");
    play.StandAt(1, {1.0f, 1.4f, -2.0f});
    play.StandAt(2, {-1.0f, 1.3f, -2.5f});
    play.phones.Seconds(1.0);

    const glm::vec3 eye = OwnMarkerOn(play, 0);
    const auto solids =
        play.On(0, [&] { return dribbix::play::OtherPhoneSolids(play.phones[0].engine(), eye); });
    for (int other : {1, 2}) {
        SCOPED_TRACE("phone " + std::to_string(other));
        const platform::net::NetworkId player = play.CharacterOf(other);
        const glm::vec3 marker = MarkerOn(play, 0, player);
        const engine::Color colour = play.ColorOn(0, player);
        ASSERT_GT(colour.a, 0.0f);
        int screens = 0, bodies = 0;
        for (const auto& solid : solids) {
            if (glm::distance(glm::vec3(solid.model[3]), marker) > 0.02f) continue;
            if (solid.finish.kind == dribbix::play::SurfaceFinish::Screen && solid.color == colour) ++screens;
            // A phone's body: about 7 x 15 cm, under a centimetre thick, at the marker itself.
            if (glm::distance(glm::vec3(solid.model[3]), marker) < 1e-4f && solid.roundRadius > 0 &&
                std::abs(solid.rounded.x - 0.07f) < 0.005f && std::abs(solid.rounded.y - 0.15f) < 0.005f &&
                solid.rounded.z < 0.01f)
                ++bodies;
        }
        EXPECT_EQ(screens, 1);
        EXPECT_EQ(bodies, 1);
    }
}

TEST(OtherPhones, APhoneWithinTheNearDistanceOfThisCameraIsNotDrawn) {
    QuietLog quiet;
    test_support::PhonesInPlay play({.phones = {.phones = 2, .seed = 3}});
    ASSERT_EQ(play.error, "");
    play.phones.Seconds(0.5);
    const glm::vec3 eye = OwnMarkerOn(play, 0);
    // Phone 1's player stands on phone 0's spot, their phone a hand's width from phone 0's lens (the
    // shared hoop lines both worlds up).
    const glm::vec3 nearOnOne = eye + glm::vec3(0.1f, 0.0f, 0.0f);
    play.StandAt(1, nearOnOne);
    play.phones.Seconds(1.0);
    const glm::vec3 marker = MarkerOn(play, 0, play.CharacterOf(1));
    ASSERT_LT(glm::distance(marker, eye), dribbix::play::OTHER_PHONE_NEAR_DISTANCE);
    EXPECT_TRUE(
        play.On(0, [&] { return dribbix::play::OtherPhoneSolids(play.phones[0].engine(), eye); }).empty());

    // A step back, beyond the near distance, and it is drawn again.
    play.StandAt(1, nearOnOne + glm::vec3(0.0f, 0.0f, 1.0f));
    play.phones.Seconds(1.0);
    EXPECT_FALSE(
        play.On(0, [&] { return dribbix::play::OtherPhoneSolids(play.phones[0].engine(), eye); }).empty());
}

} // namespace
