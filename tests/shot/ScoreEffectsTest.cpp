// The effects a basket plays on the hoop, and the shot's multiplayer side through a stand-in session:
// entities created by the thrower, the owner's colour on the particles, points only on the owner's
// phone, combo through the event.
#include "game/hoop/HoopScoreEffectsController.h"
#include "game/shot/ShotNetworking.h"
#include "platform/net/NetworkSession.h"
#include "tests/support/ShotFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace game;
using shot_testing::ShotFixture;
using shot_testing::ShotOptions;

namespace {

// Answers as a session that is up and hosted by this phone, so the shot code takes its multiplayer
// branches without a real connection. Scene loading and shutdown do nothing, which keeps the
// fixture's scene in place for the whole test.
struct RunningSession : platform::NetworkSession {
    bool IsRunning() const override { return true; }
    bool IsServer() const override { return true; }
    void LoadSceneOnAllPhones(const std::string&) override {}
    void Shutdown() override {}
};

// The networking layer as far as the shot sees it: entities are local objects this phone owns unless
// a test hands them to another player.
struct RecordingNetworking : ShotNetworking {
    // Null until the beforeStart hook in InSession fills it. CreateEntity dereferences it, so it
    // has to be set before the scene creates its first entity.
    engine::Engine* engine = nullptr;
    std::vector<std::string> created;
    // Ownership is recorded by exception: an object is this phone's own unless its id is in here,
    // so an empty set means that everything belongs to this player.
    std::set<engine::ObjectId> notMine;
    // The first half of a two-step lookup: ball id to player id here, then player id to colour in
    // colors. A ball or player without an entry gives nullopt, not a default.
    std::map<engine::ObjectId, NetworkId> owners;
    std::map<NetworkId, engine::Color> colors;
    std::vector<std::pair<engine::ObjectId, int>> comboEvents;
    // Keeps the raw multipliers in call order. Nothing is turned into points here, so tests check
    // the size for how often a basket scored and the entries for how much.
    std::vector<float> multipliers;

    engine::GameObject* CreateEntity(const engine::Template& tpl, const glm::vec3& position,
                                     const glm::quat& rotation) override {
        // The name is logged before the object is made, so if start-up code of the new object
        // created further entities, the list would still show the outer one first.
        created.push_back(tpl.name);
        return &engine->Instantiate(tpl, position, rotation);
    }
    bool IsOwner(const engine::GameObject& object) const override { return !notMine.contains(object.id()); }
    void SendActivateComboEvent(engine::GameObject& ball, int comboCount) override {
        comboEvents.push_back({ball.id(), comboCount});
    }
    std::optional<NetworkId> BallOwnerId(const engine::GameObject& ball) const override {
        auto it = owners.find(ball.id());
        return it == owners.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<engine::Color> PlayerColor(NetworkId player) const override {
        auto it = colors.find(player);
        return it == colors.end() ? std::nullopt : std::optional(it->second);
    }
    void IncrementScore(float multiplier) override { multipliers.push_back(multiplier); }
    void SendSmokeBonusEvent() override {}
    void SendDestroyBonusEvent(engine::GameObject&) override {}
    void SendBonusCollected(engine::GameObject&) override {}
};

// Options of a multiplayer scene on this phone, with the stand-ins provided before it starts.
ShotOptions InSession(GameMode mode, GameState state, RunningSession& session,
                      RecordingNetworking& networking) {
    // The hook captures by reference and runs later, when the fixture starts its engine. Session
    // and networking must therefore be alive then and as long as the engine uses them. The tests
    // declare both before the ShotFixture, which also makes them outlive it.
    return ShotOptions{.mode = mode, .gameState = state, .beforeStart = [&](engine::Engine& e) {
                           networking.engine = &e;
                           e.ProvideService<platform::NetworkSession>(&session);
                           e.ProvideService<ShotNetworking>(&networking);
                       }};
}

// Reports the two rim volumes to the ball directly, with no flight and no frames. The order
// matters: upper volume first, then lower, is a drop through the rim, while a ball that meets the
// lower one first does not score.
void Basket(ShotFixture& shot, BasketBall& ball) {
    ball.OnTriggerEnter(*shot.Pass1().GetComponent<engine::Collider>());
    ball.OnTriggerEnter(*shot.Pass2().GetComponent<engine::Collider>());
}

} // namespace

// Fury is listed twice, with and without an active combo, which shows that the flag and not only
// the kind picks the effect.
TEST(ScoreEffects, AComboBasketPlaysItsKindsEffectAndAPlainOneTheStandardEffect) {
    struct Case {
        BallType type;
        bool combo;
        // A pointer to member rather than to an object, because every case builds a new hoop with
        // its own controller.
        engine::Ref<engine::ParticleSystem> HoopScoreEffectsController::*particle;
        engine::ClipRef HoopScoreEffectsController::*sound; // null: one of the score sounds
    };
    using C = HoopScoreEffectsController;
    const Case cases[] = {{BallType::Classic, true, &C::classic_Particle, &C::classic_Audio},
                          {BallType::Creamy, true, &C::creamy_Particle, &C::creamy_Audio},
                          {BallType::Ice, true, &C::icy_Particle, &C::icy_Audio},
                          {BallType::Toxic, true, &C::poison_Particle, &C::poison_Audio},
                          {BallType::Mighty, true, &C::mighty_Particle, &C::mighty_Audio},
                          {BallType::Fury, true, &C::fury_Particle, &C::fury_Audio},
                          {BallType::Fury, false, &C::standart_particle, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << int(c.type) << " combo " << c.combo);
        ShotFixture shot(ShotOptions{.ball = c.type});
        auto& effects = *shot.hoopObject->GetComponent<HoopScoreEffectsController>();
        BasketBall& ball = *shot.Ball();
        // Set by hand, so the case does not depend on a streak reaching the ball's combo
        // threshold.
        ball.isComboActive = c.combo;
        Basket(shot, ball);
        int played = 0;
        // Summing over every particle system on the hoop catches an extra effect. If a combo also
        // played the standard one, the sum would be 2 even though the expected system still played
        // once.
        for (auto* p : shot.hoopObject->GetComponentsInChildren<engine::ParticleSystem>())
            played += p->playCount();
        EXPECT_EQ(played, 1);
        EXPECT_EQ((effects.*c.particle)->playCount(), 1);
        // Has to stop the test on failure, since back() on an empty list is undefined.
        ASSERT_EQ(effects.audioSource->oneShotCount(), 1);
        const engine::ClipRef& sound = effects.audioSource->oneShots().back().clip;
        const engine::ClipRef expected =
            c.sound ? effects.*c.sound
                    : *std::find(effects.scoreSounds.begin(), effects.scoreSounds.end(), sound);
        EXPECT_EQ(sound, expected);
    }
}

// Two baskets on the same hoop, first by this phone's player 11, then by player 22. Both show on
// the particles, but only the first one adds a multiplier.
TEST(ScoreEffects, InMultiplayerEachBasketWearsItsThrowersColourAndOnlyTheOwnerScores) {
    RunningSession session;
    RecordingNetworking networking;
    ShotFixture shot(InSession(GameMode::Server, GameState::PlayingMulti, session, networking));
    const engine::Color red{0.898f, 0.224f, 0.208f, 1}, green{0.263f, 0.627f, 0.278f, 1};
    networking.colors = {{11, red}, {22, green}};
    auto& effects = *shot.hoopObject->GetComponent<HoopScoreEffectsController>();

    BasketBall& mine = *shot.Ball();
    // Can only be filled in once the fixture exists, because the key is the id of a ball it
    // created.
    networking.owners[mine.gameObject().id()] = 11;
    Basket(shot, mine);
    EXPECT_EQ(effects.standart_particle->startColor, red);
    ASSERT_EQ(networking.multipliers.size(), 1u);
    // The hoop's hoopScoreUnit is no factor in this expectation, although the single-player
    // formula in BasketPhysicsTest multiplies by it.
    EXPECT_FLOAT_EQ(networking.multipliers[0],
                    mine.score * BasketBall::BALL_SCORE_UNIT / SceneSizes::Outdoor);

    BasketBall& theirs = shot.SpawnFlyingBall({0, 5, 0}, {0, 0, 0});
    networking.owners[theirs.gameObject().id()] = 22;
    // Ownership and colour are separate records: this line withholds the points, the line above
    // decides the colour. Both must be in place before Basket runs.
    networking.notMine.insert(theirs.gameObject().id());
    Basket(shot, theirs);
    // The same particle system changes from red to green, so the colour has to be applied at each
    // basket and not once at start-up.
    EXPECT_EQ(effects.standart_particle->startColor, green);
    EXPECT_EQ(effects.standart_particle->playCount(), 2);
    EXPECT_EQ(networking.multipliers.size(), 1u); // their phone scores it
    // Covers both baskets: in this setup the hoop's audio source plays no one-shot for this
    // player's own basket either.
    EXPECT_EQ(effects.audioSource->oneShotCount(), 0);
}

TEST(ScoreEffects, InASessionTheThrowersMarkerAndBallsAreEntitiesAndTheComboGoesByEvent) {
    RunningSession session;
    RecordingNetworking networking;
    ShotFixture shot(InSession(GameMode::Client, GameState::PlayingMulti, session, networking));
    // Stops here if no ball was made, since the lines below dereference it.
    ASSERT_TRUE(shot.Ball());
    // Compares the whole list, so the order counts and a third entity created during start-up
    // would fail the test too.
    EXPECT_EQ(networking.created, (std::vector<std::string>{"Self", shot.player->ballPrefab.name}));

    shot.player->serialBasketCount = 4;
    // The streak of 4 travels inside the event. The recording networking delivers nothing back, so
    // the ball's own flag stays false after this call.
    shot.player->ActivateBallCombo();
    ASSERT_EQ(networking.comboEvents.size(), 1u);
    EXPECT_EQ(networking.comboEvents[0], (std::pair{shot.Ball()->gameObject().id(), 4}));
    EXPECT_FALSE(shot.Ball()->isComboActive); // it arrives through the event, on every phone alike
}

// Both cases start from a streak of 3 and let a ball land without a basket: this player's ball
// brings it to 0, the other player's leaves it at 3.
TEST(ScoreEffects, OnlyTheThrowersOwnMissEndsTheirStreak) {
    struct Case {
        const char* what;
        bool mine;
        int streakAfter;
    };
    const Case cases[] = {{"this player's ball lands", true, 0}, {"another player's ball lands", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningSession session;
        RecordingNetworking networking;
        ShotFixture shot(InSession(GameMode::Server, GameState::PlayingMulti, session, networking));
        BasketBall& ball = shot.SpawnFlyingBall({0, 5, 0}, {0, 0, 0});
        if (!c.mine) networking.notMine.insert(ball.gameObject().id());
        shot.player->serialBasketCount = 3;
        engine::GameObject& floor = *shot.hoopObject->FindChild(Hoop::FLOOR);
        // The contact is built by hand with the hoop's real floor part, so the result does not
        // depend on a simulated fall.
        ball.OnCollisionEnter({floor.GetComponent<engine::Collider>(), &floor, {0, -2, 0}});
        EXPECT_EQ(shot.player->serialBasketCount, c.streakAfter);
        // Holds in both cases: another player's ball still registers its landing here, and only
        // the streak is spared.
        EXPECT_TRUE(ball.didTouchFloor);
    }
}
