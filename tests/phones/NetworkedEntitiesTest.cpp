// The networked balls, hoop, bonuses, player markers and smoke between whole games in one process, all
// in one session's play scene (test_support::PhonesInPlay).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/SceneSizes.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/HoopBehaviour.h"
#include "game/hoop/HoopScoreEffectsController.h"
#include "game/multiplayer/NetworkListeners.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/scenes/BonusTemplate.h"
#include "game/shot/BasketBall.h"
#include "game/shot/BonusBehaviour.h"
#include "game/shot/BonusSpawner.h"
#include "game/shot/Player.h"
#include "game/shot/Self.h"
#include "game/shot/WindGenerator.h"
#include "platform/net/NetworkLayer.h"
#include "tests/support/PhonesInPlay.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::net::NetworkEntity;
using platform::net::NetworkId;
using test_support::HarnessPhone;

constexpr float SIZE = game::SceneSizes::Outdoor;

struct QuietLog {
    QuietLog() { engine::Log::SetStderr(false); }
    ~QuietLog() { engine::Log::SetStderr(true); }
};

platform::net::NetworkLayer& Layer(HarnessPhone& phone) {
    return test_support::PhonesInPlay::Layer(phone);
}

/// Phone 0 hosts; every phone plays in the session's play scene.
struct InPlay : test_support::PhonesInPlay {
    explicit InPlay(int players, platform::net::LinkConditions link = {})
        : PhonesInPlay({.phones = {.phones = players, .seed = 11, .link = link}, .sceneSize = SIZE}) {}
};

TEST(NetworkedEntities, ABallThrownOnOnePhoneFliesOnTheOtherAndScoresThereInItsThrowersColour) {
    QuietLog quiet;
    InPlay play(2);
    ASSERT_EQ(play.error, "");
    for (int i : {0, 1})
        play.HoopOn(i).windForce = 0; // a still day: the assisted throw goes in

    // The host aims at the rim from 4 m and throws at the speed that scores.
    const glm::vec3 rim =
        play.On(0, [&] { return play.HoopOn(0).rim->FindChild(game::Hoop::PASS1)->transform().position(); });
    play.On(0, [&] { play.phones[0].hand().LookAt(play.phones[0].hand().RoomFromWorld(rim)); });
    play.phones.Frames(3);
    game::Player& thrower = play.Thrower(0);
    engine::Ref<game::BasketBall> ball = thrower.currentBall;
    ASSERT_TRUE(ball);
    const NetworkId ballId =
        play.On(0, [&] { return Layer(play.phones[0]).EntityOf(ball->gameObject())->networkId(); });
    play.On(0, [&] {
        const float speed = thrower.playerHoopHelper->CalculateNecessaryVelocityForScore(45.0f);
        thrower.ThrowBall(speed / thrower.initialVelocity);
    });
    ASSERT_TRUE(ball->isThrown);

    const NetworkId host = play.CharacterOf(0);
    NetworkEntity* copy = nullptr;
    ASSERT_TRUE(play.RunUntil([&] {
        copy = Layer(play.phones[1]).FindEntity(ballId);
        return copy && game::BallState::Of(copy)->OwnerId() == host;
    }));
    game::HoopScoreEffectsController* effects[] = {
        play.HoopOn(0).GetComponent<game::HoopScoreEffectsController>(),
        play.HoopOn(1).GetComponent<game::HoopScoreEffectsController>()};
    ASSERT_TRUE(play.RunUntil([&] { return effects[1]->standart_particle->playCount() == 1; }, 180));
    EXPECT_EQ(effects[0]->standart_particle->playCount(), 1);
    for (auto* on : effects)
        EXPECT_EQ(on->standart_particle->startColor, play.ColorOn(0, host));
    EXPECT_EQ(play.ColorOn(1, host), (engine::Color{0.898f, 0.224f, 0.208f, 1}));

    // Scaled once, on both phones; the other's copy was only shown, it scored nothing there.
    EXPECT_FLOAT_EQ(ball->transform().lossyScale().x, SIZE);
    EXPECT_FLOAT_EQ(copy->gameObject()->transform().lossyScale().x, SIZE);
    EXPECT_FALSE(copy->gameObject()->GetComponent<game::BasketBall>()->didMakeScore);
    EXPECT_TRUE(ball->didMakeScore);
    EXPECT_EQ(thrower.serialBasketCount, 1);
    EXPECT_EQ(play.Thrower(1).serialBasketCount, 0);

    // The thrower's phone lets its ball go after 3.5 s: every copy goes with it.
    play.phones.Seconds(game::Player::BALL_LIFETIME_MULTIPLAYER);
    EXPECT_FALSE(Layer(play.phones[1]).FindEntity(ballId));

    // The thrower's combo reaches every copy of the ball in hand through its event.
    engine::Ref<game::BasketBall> next = thrower.currentBall;
    ASSERT_TRUE(next);
    const NetworkId nextId =
        play.On(0, [&] { return Layer(play.phones[0]).EntityOf(next->gameObject())->networkId(); });
    play.On(0, [&] {
        thrower.serialBasketCount = next->comboTreshold;
        thrower.ActivateBallCombo();
    });
    EXPECT_FALSE(next->isComboActive);
    ASSERT_TRUE(play.RunUntil([&] {
        NetworkEntity* e = Layer(play.phones[1]).FindEntity(nextId);
        return e && e->gameObject()->GetComponent<game::BasketBall>()->isComboActive;
    }));
    EXPECT_TRUE(next->isComboActive);
}

TEST(NetworkedEntities, TheWindIsTheHostsOnEveryPhone) {
    QuietLog quiet;
    InPlay play(2);
    ASSERT_EQ(play.error, "");
    ASSERT_TRUE(play.RunUntil([&] { return play.Wind(1).windDirection == play.Wind(0).windDirection; }));
    EXPECT_NE(play.Wind(0).windDirection, glm::vec3(0.0f));
    const auto generators = [&](int phone) {
        return play.On(phone, [&] {
            return play.phones[phone].engine().FindObjectsOfType<game::WindGenerator>().size();
        });
    };
    EXPECT_EQ(generators(0), 1u);
    EXPECT_EQ(generators(1), 0u);

    // A client's own report stays its own, until the host's wind changes.
    play.On(1, [&] { play.Wind(1).ReportWindDirection({0.1f, 0, 0.1f}); });
    play.phones.Frames(10);
    EXPECT_EQ(play.Wind(1).windDirection, glm::vec3(0.1f, 0, 0.1f));
    EXPECT_NE(play.Wind(0).windDirection, glm::vec3(0.1f, 0, 0.1f));
    play.On(0, [&] {
        play.phones[0].engine().FindObjectOfType<game::WindGenerator>()->timeFromLastWindChange =
            game::WindGenerator::WIND_REFRESH_BUFFER;
    });
    ASSERT_TRUE(play.RunUntil([&] { return play.Wind(1).windDirection == glm::vec3(0.0f); }));
    EXPECT_EQ(play.Wind(0).windDirection, glm::vec3(0.0f));

    // Every phone's hoop stands at the scene's size.
    for (int i : {0, 1})
        EXPECT_FLOAT_EQ(play.HoopOn(i).transform().lossyScale().x, SIZE);
}

/// The host's bonus of a kind near the hoop, on every phone; its id on the host.
NetworkId PutUpBonus(InPlay& play, int32_t kind) {
    const NetworkId id = play.On(0, [&] {
        engine::Engine& e = play.phones[0].engine();
        engine::GameObject* bonus = game::BonusSpawner::CreateBonus(e, game::BonusTemplate());
        bonus->GetComponent<game::BonusBehaviour>()->SetKind(kind);
        return Layer(play.phones[0]).EntityOf(*bonus)->networkId();
    });
    play.RunUntil([&] {
        for (int i = 0; i < play.phones.size(); ++i) {
            NetworkEntity* e = Layer(play.phones[i]).FindEntity(id);
            if (!e || e->gameObject()->GetComponent<game::BonusBehaviour>()->bonusID != kind) return false;
        }
        return true;
    });
    return id;
}

TEST(NetworkedEntities, ABonusTwoPlayersReachTogetherIsCollectedOnceAsTheHostDecides) {
    QuietLog quiet;
    struct Case {
        const char* link;
        platform::net::LinkConditions conditions;
    };
    const Case cases[] = {
        {"a clean link", {}},
        {"80 ms each way, 5 % of datagrams lost", {.latencySeconds = 0.08, .lossShare = 0.05}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        InPlay play(3, c.conditions);
        ASSERT_EQ(play.error, "");
        const NetworkId bonus = PutUpBonus(play, game::BonusSpawner::POINTS_ID);
        NetworkEntity* onHost = Layer(play.phones[0]).FindEntity(bonus);
        ASSERT_TRUE(onHost);
        const glm::vec3 spot = onHost->gameObject()->transform().position();
        // Made where it stays, at the scene's size, on every phone.
        for (int i = 1; i < 3; ++i) {
            const engine::Transform& copy =
                Layer(play.phones[i]).FindEntity(bonus)->gameObject()->transform();
            EXPECT_EQ(copy.position(), spot);
            EXPECT_NEAR(copy.lossyScale().x, SIZE, 1e-5f);
        }
        EXPECT_NEAR(onHost->gameObject()->transform().lossyScale().x, SIZE, 1e-5f);

        // Both clients step into it in the same frame.
        play.StandAt(1, spot);
        play.StandAt(2, spot);
        ASSERT_TRUE(play.RunUntil([&] {
            for (int i = 0; i < 3; ++i)
                if (Layer(play.phones[i]).FindEntity(bonus)) return false;
            return true;
        }));
        play.phones.Seconds(1.0);
        int collectors = 0;
        for (int i = 0; i < 3; ++i)
            collectors += play.phones[i].log().Count("POINTS BONUS!");
        EXPECT_EQ(collectors, 1);
        EXPECT_EQ(play.phones[0].log().Count("POINTS BONUS!"), 0);
    }
}

TEST(NetworkedEntities, SmokeBlindsEveryPlayerButTheCollector) {
    QuietLog quiet;
    InPlay play(2);
    ASSERT_EQ(play.error, "");
    const NetworkId bonus = PutUpBonus(play, game::BonusSpawner::SMOKE_ID);
    const glm::vec3 spot = Layer(play.phones[0]).FindEntity(bonus)->gameObject()->transform().position();
    play.StandAt(0, spot);
    ASSERT_TRUE(play.RunUntil([&] { return !Layer(play.phones[1]).FindEntity(bonus); }));
    play.phones.Seconds(0.5);

    // Phone 0's own marker and, on phone 1, its copy of that marker are protected; phone 1's own
    // marker shows its smoke in front of the camera.
    const auto markers = [&](int phone) {
        return play.On(phone, [&] { return play.phones[phone].engine().FindObjectsOfType<game::Self>(); });
    };
    for (int phone : {0, 1})
        for (game::Self* self : markers(phone)) {
            const bool collector = play.On(phone, [&] {
                return Layer(play.phones[phone]).EntityOf(self->gameObject())->IsOwner() == (phone == 0);
            });
            SCOPED_TRACE("phone " + std::to_string(phone) + (collector ? ", the collector's marker" : ""));
            EXPECT_EQ(self->isSmokeProtected, collector);
            EXPECT_EQ(self->smoke->activeSelf(), !collector);
        }
    for (int phone : {0, 1})
        EXPECT_EQ(play.phones[phone].log().Count("Attaching self"), 2); // its own marker and the other's
    EXPECT_EQ(play.phones[0].log().Count("Protecting myself from smoke"), 1);
    EXPECT_EQ(play.phones[1].log().Count("SMOKE BONUS!"), 0);
    play.phones.Seconds(game::Self::SMOKE_TIME);
    for (int phone : {0, 1})
        for (game::Self* self : markers(phone))
            EXPECT_FALSE(self->smoke->activeSelf());
}

} // namespace
