// Collecting bonuses with the player's marker: each kind's effect, its pick-up animation and sound, and
// a body that is no marker passing through without effect.
#include "tests/modes/RoundFixture.h"

#include "engine/physics/Physics.h"
#include "game/scenes/BonusTemplate.h"
#include "game/scenes/SelfTemplate.h"
#include "game/shot/BasketBall.h"
#include "game/shot/BonusBehaviour.h"
#include "game/shot/BonusSpawner.h"
#include "game/shot/Self.h"
#include "game/shot/ShotNetworking.h"
#include "platform/net/NetworkSession.h"

#include <set>

namespace modes_test {
namespace {

using game::BonusSpawner;

// An Adventure round past its countdown, with a ball in the player's hands, so that the points and
// combo bonuses have something to act on.
class BonusTest : public RoundFixture {
protected:
    BonusTest() {
        round = &StartAdventure();
        round->scoreNeeded = 100000; // no bonus ends the round here
        game::AddPlayBonusAnimations(engine);
        FinishCountdown();
        auto& ballObject = engine.CreateObject("Ball");
        ball = &ballObject.AddComponent<game::BasketBall>();
        ball->score = 2.0f;
        // The combo bonus is expected to lift the streak straight to this number.
        ball->comboTreshold = 4;
        player->currentBall = ball;
        engine.Step(engine.fixedFrameTime);
    }
    /// A bonus of the kind near the hoop and something walked into it; true when the bonus is gone.
    bool WalkInto(int32_t kind, const engine::Template& walker) {
        auto* created = BonusSpawner::CreateBonus(engine, round->bonus);
        EXPECT_NE(created, nullptr);
        // Held as a Ref because the object may be destroyed during the steps below; the Ref then
        // reads false, and that is the return value.
        engine::Ref<game::BonusBehaviour> bonus = created->GetComponent<game::BonusBehaviour>();
        bonus->bonusID = kind;
        // The bonus lives through a frame of its own before anything touches it. With the two
        // below, a call takes three frames, which the time bonus check has to subtract.
        engine.Step(engine.fixedFrameTime);
        // The bonus is a child of the hoop, so its world position is used to place the walker,
        // which has no parent.
        engine.Instantiate(walker).transform().SetPosition(bonus->transform().position());
        // The first frame brings the contact and its effect, the second lets the destroyed bonus
        // disappear.
        engine.Step(engine.fixedFrameTime);
        engine.Step(engine.fixedFrameTime);
        return !bonus;
    }
    int Played(const char* animation) const {
        return engine.Find(animation)->GetComponent<engine::Animator>()->Count("play");
    }

    game::AdventureGamePlayController* round = nullptr;
    game::BasketBall* ball = nullptr;
};

// The four kinds are collected one after another in the same round, so score, time and streak
// carry over. The checks therefore compare with values taken just before each pick-up.
TEST_F(BonusTest, EachKindAppliesItsEffectAndPlaysItsAnimation) {
    struct Case {
        int32_t kind;
        const char* log;
        const char* animation;
    };
    const Case cases[] = {
        {BonusSpawner::POINTS_ID, "POINTS BONUS!", "BonusScoreAnimation"},
        {BonusSpawner::TIME_ID, "TIME BONUS!", "BonusTimeAnimation"},
        {BonusSpawner::COMBO_ID, "COMBO BONUS!", "BonusComboAnimation"},
        {BonusSpawner::SMOKE_ID, "SMOKE BONUS!", "BonusSmokeAnimation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        const int scoreBefore = round->score;
        const float timeBefore = round->timeLeft;
        const int streakBefore = player->serialBasketCount;
        engine::LogCapture log;
        EXPECT_TRUE(WalkInto(c.kind, game::SelfTemplate()));
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(Played(c.animation), 1);

        switch (c.kind) {
        case BonusSpawner::POINTS_ID:
            // A basket's points with the multiplier 3.5: trunc(10 × 2 × 3 × 3.5 ÷ 0.9).
            EXPECT_EQ(round->score - scoreBefore, 233);
            // The points bonus counts as a basket for the streak too, not just for the score.
            EXPECT_EQ(player->serialBasketCount, streakBefore + 1);
            break;
        case BonusSpawner::TIME_ID:
            // Fifteen seconds are added while the clock runs on through the three frames of
            // WalkInto.
            EXPECT_NEAR(round->timeLeft - timeBefore, 15.0f - 3 * engine.fixedFrameTime, 0.01f);
            break;
        case BonusSpawner::COMBO_ID:
            // The streak goes to the ball's threshold of 4 whatever it was before, which also
            // switches the ball's combo on.
            EXPECT_EQ(player->serialBasketCount, 4);
            EXPECT_TRUE(ball->isComboActive);
            break;
        case BonusSpawner::SMOKE_ID:
            EXPECT_TRUE(log.Contains("Protecting myself from smoke"));
            // WalkInto does not remove its walkers, so markers from the earlier cases can be among
            // those checked: the protection has to reach each one present.
            for (auto* self : engine.FindObjectsOfType<game::Self>())
                EXPECT_TRUE(self->isSmokeProtected);
            break;
        }
    }
}

TEST_F(BonusTest, BodyThatIsNoMarkerLeavesTheBonusAlone) {
    // It has a body and a collider as large as it needs to touch the bonus, but no Self component,
    // which is what makes something a marker. Being kinematic, it stays where it is put.
    const engine::Template crate{"Crate", [](engine::GameObject& root) {
                                     auto& body = root.AddComponent<engine::Rigidbody>();
                                     body.isKinematic = true;
                                     root.AddComponent<engine::SphereCollider>().radius = 0.2f;
                                 }};
    engine::LogCapture log;
    EXPECT_FALSE(WalkInto(BonusSpawner::TIME_ID, crate));
    EXPECT_FALSE(log.Contains("TIME BONUS!"));
}

// Bonuses are placed in the hoop's own coordinates, so moving or scaling the hoop must not change
// the range of their local positions.
TEST_F(BonusTest, BonusSitsAroundTheHoopInItsAxesAndScale) {
    auto& hoop = engine.FindObjectOfType<game::Hoop>()->gameObject();
    hoop.transform().SetPosition({3, 0, -2});
    hoop.transform().localScale = glm::vec3(game::GameStateTracker::sceneSize);
    // Place and kind vary from one bonus to the next, so many are made; the index in the message
    // tells which one fell outside.
    for (int i = 0; i < 50; ++i) {
        auto* bonus = BonusSpawner::CreateBonus(engine, round->bonus);
        ASSERT_NE(bonus, nullptr);
        EXPECT_EQ(bonus->parent(), &hoop);
        const glm::vec3 p = bonus->transform().localPosition;
        EXPECT_TRUE(p.x >= -2 && p.x <= 2 && p.y >= 1 && p.y <= 2.5f && p.z >= 1.5f && p.z <= 5) << i;
        // The hoop carries the scene size and the bonus must come out at the same world scale, so
        // it may add no scaling of its own.
        EXPECT_NEAR(bonus->transform().lossyScale().x, game::GameStateTracker::sceneSize, 1e-5f);
        const int32_t kind = bonus->GetComponent<game::BonusBehaviour>()->bonusID;
        // Smoke is missing from this list: in a single-player round the spawner must not hand it
        // out.
        EXPECT_TRUE(kind == BonusSpawner::POINTS_ID || kind == BonusSpawner::TIME_ID ||
                    kind == BonusSpawner::COMBO_ID);
    }
}

// --- multiplayer, through the session seam ------------------------------------------------------------

struct RunningSession : platform::NetworkSession {
    // Stays true in these tests, even in the client cases. Those are set up through gameMode and
    // through the objects listed as not owned.
    bool server = true;
    bool IsRunning() const override { return true; }
    bool IsServer() const override { return server; }
    void LoadSceneOnAllPhones(const std::string&) override {}
    void Shutdown() override {}
};

/// Entities are local objects; those of other phones are listed as not owned. A bonus event reaches
/// this phone's copy at once.
struct FakeShotNetworking : game::ShotNetworking {
    engine::Engine& engine;
    int created = 0, smokeEvents = 0, destroyEvents = 0;
    std::vector<const engine::GameObject*> granted; // markers the host gave a bonus
    // Objects count as this phone's own until they are entered here, so a test lists just the
    // foreign ones.
    std::set<const engine::GameObject*> notOwned;
    explicit FakeShotNetworking(engine::Engine& e) : engine(e) {}
    engine::GameObject* CreateEntity(const engine::Template& tpl, const glm::vec3& p,
                                     const glm::quat& r) override {
        // Counts what is made through the network seam; objects a test instantiates directly do
        // not add to it.
        ++created;
        return &engine.Instantiate(tpl, p, r);
    }
    bool IsOwner(const engine::GameObject& object) const override { return !notOwned.contains(&object); }
    void SendSmokeBonusEvent() override { ++smokeEvents; }
    void SendDestroyBonusEvent(engine::GameObject& bonus) override {
        ++destroyEvents;
        // The event wraps a blank network event and is handled before this call returns, so the
        // local need not live any longer. No delay or loss is simulated.
        const platform::net::NetworkEvent received;
        bonus.GetComponent<game::BonusBehaviour>()->OnEvent(game::DestroyBonusEvent(received));
    }
    void SendBonusCollected(engine::GameObject& marker) override { granted.push_back(&marker); }
    void SendActivateComboEvent(engine::GameObject&, int) override {}
    std::optional<game::NetworkId> BallOwnerId(const engine::GameObject&) const override {
        return std::nullopt;
    }
    std::optional<engine::Color> PlayerColor(game::NetworkId) const override { return std::nullopt; }
    void IncrementScore(float) override {}
};

// Runs without a round: a hoop is enough, because bonuses are placed around it.
class MultiplayerBonusTest : public RoundFixture {
protected:
    MultiplayerBonusTest() : networking(engine) {
        game::GameStateTracker::gameMode = game::GameMode::Server;
        // Both services are in place before the hoop is created, so anything that looks them up
        // from then on finds the fakes.
        engine.ProvideService<platform::NetworkSession>(&session);
        engine.ProvideService<game::ShotNetworking>(&networking);
        engine.Instantiate(TestHoop());
    }
    ~MultiplayerBonusTest() override {
        // The fakes are members of this class and are destroyed before the fixture's engine, so
        // the engine has to let go of them first.
        engine.ProvideService<platform::NetworkSession>(nullptr);
        engine.ProvideService<game::ShotNetworking>(nullptr);
    }
    RunningSession session;
    FakeShotNetworking networking;
    const engine::Template bonus = game::BonusTemplate();
};

TEST_F(MultiplayerBonusTest, HostCreatesThreeEntitiesPerRoundAndClientsNone) {
    engine::LogCapture log;
    // Stands in for the clock with one call per whole second. Bonuses come at three quarters, half
    // and one quarter of 60 s, and none at 60 or 0.
    for (int second = 60; second >= 0; --second)
        BonusSpawner::TryCreatingBonus(engine, second, 60, bonus);
    EXPECT_EQ(networking.created, 3); // at 45, 30 and 15 s
    // Time is not among the host's kinds, while smoke is, unlike in a single-player round.
    for (auto* b : engine.FindObjectsOfType<game::BonusBehaviour>())
        EXPECT_TRUE(b->bonusID == BonusSpawner::POINTS_ID || b->bonusID == BonusSpawner::SMOKE_ID ||
                    b->bonusID == BonusSpawner::COMBO_ID);

    // A client gets null and creates no entity, so the count must stay at three.
    game::GameStateTracker::gameMode = game::GameMode::Client;
    EXPECT_EQ(BonusSpawner::CreateBonus(engine, bonus), nullptr);
    EXPECT_EQ(networking.created, 3);
}

TEST_F(MultiplayerBonusTest, TheHostDecidesWhoCollectsAndOnlyTheCollectorsPhoneAppliesTheEffect) {
    struct Case {
        bool host;        // this phone owns the bonus
        bool ownMarker;   // the marker that walks in is this phone's
        bool appliedHere; // the effect runs on this phone at once
        bool granted;     // the host tells the marker's phone that the bonus is its own
        bool removed;
    };
    // The four combinations of who owns the bonus and who owns the marker. The bonus is removed in
    // the two host rows alone, and the effect runs here in just the first.
    const Case cases[] = {
        {true, true, true, false, true},
        {true, false, false, true, true},
        {false, true, false, false, false}, // it waits for the host's word
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host ? "host" : "client") + (c.ownMarker ? ", own marker" : ", other's"));
        networking.granted.clear();
        // The fake outlives the loop's turns, so its records are cleared to count for one case at
        // a time.
        networking.smokeEvents = networking.destroyEvents = 0;
        auto& marker = engine.Instantiate(game::SelfTemplate());
        if (!c.ownMarker) networking.notOwned.insert(&marker);
        auto* created = BonusSpawner::CreateBonus(engine, bonus);
        ASSERT_NE(created, nullptr);
        // The client's side is played by ownership alone. gameMode stays Server, because
        // CreateBonus would return null for a client.
        if (!c.host) networking.notOwned.insert(created);
        engine::Ref<game::BonusBehaviour> pickup = created->GetComponent<game::BonusBehaviour>();
        // Smoke leaves a mark on the marker itself and sends an event, so it shows both where the
        // effect ran and that it was announced.
        pickup->bonusID = BonusSpawner::SMOKE_ID;
        engine.Step(engine.fixedFrameTime);

        engine::LogCapture log;
        marker.transform().SetPosition(pickup->transform().position());
        engine.Step(engine.fixedFrameTime);
        engine.Step(engine.fixedFrameTime);
        EXPECT_EQ(!pickup, c.removed);
        EXPECT_EQ(log.Contains("SMOKE BONUS!"), c.appliedHere);
        EXPECT_EQ(marker.GetComponent<game::Self>()->isSmokeProtected, c.appliedHere);
        EXPECT_EQ(networking.smokeEvents, c.appliedHere ? 1 : 0);
        // Comparing the whole list checks that the grant went to this very marker and was sent
        // once.
        EXPECT_EQ(networking.granted, c.granted ? std::vector<const engine::GameObject*>{&marker}
                                                : std::vector<const engine::GameObject*>{});
        EXPECT_EQ(networking.destroyEvents, c.removed ? 1 : 0);
        EXPECT_EQ(log.Contains("Server destroying bonus"), c.removed);
        engine.Destroy(&marker);
        // A collected bonus is already gone and its Ref gives null; one left over is removed so
        // that the next marker cannot meet it.
        if (auto* left = pickup.get()) engine.Destroy(&left->gameObject());
        // Lets the removals take effect before the next case begins.
        engine.Step(engine.fixedFrameTime);
    }
}

TEST_F(MultiplayerBonusTest, UncollectedBonusGoesByTheHostsEventAndAClientKeepsItsCopyForTheHost) {
    for (bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        networking.destroyEvents = 0;
        game::GameStateTracker::gameMode = host ? game::GameMode::Server : game::GameMode::Client;
        // The client's copy is the host's entity, replicated.
        engine::GameObject& created = engine.Instantiate(bonus);
        if (!host) networking.notOwned.insert(&created);
        engine::Ref<game::BonusBehaviour> pickup = created.GetComponent<game::BonusBehaviour>();
        engine::LogCapture log;
        // Just past the bonus's lifetime, so its own timer has run out on host and client alike.
        engine.Run(game::BonusBehaviour::BONUS_SELF_DESTROY_TIME + 0.1);
        EXPECT_EQ(networking.destroyEvents, host ? 1 : 0);
        EXPECT_EQ(bool(pickup), !host);
        if (host) {
            EXPECT_TRUE(log.Contains("Server destroying bonus"));
            // On the host the bonus no longer exists, so the steps below, which use it, apply to
            // the client alone.
            continue;
        }
        const platform::net::NetworkEvent received;
        // Delivers the host's event by hand. A phone that does not own the bonus logs this and
        // keeps its copy.
        pickup->OnEvent(game::DestroyBonusEvent(received));
        engine.Step(engine.fixedFrameTime);
        EXPECT_TRUE(log.Contains("Bonus is not owned by me. Not destroying bonus"));
        EXPECT_TRUE(pickup);
    }
}

TEST_F(MultiplayerBonusTest, ProtectedMarkerKeepsItsSmokeHiddenForTenSeconds) {
    auto& marker = engine.Instantiate(game::SelfTemplate());
    auto* self = marker.GetComponent<game::Self>();
    // The protection has to come before the smoke: it is what keeps the smoke object inactive in
    // the check after the next frame.
    self->ProtectFromSmoke();
    self->ActivateSmokeTemporarily();
    engine.Step(engine.fixedFrameTime);
    EXPECT_FALSE(self->smoke->activeSelf());
    // Carries the test just past the ten seconds of protection, after which the same call must
    // show the smoke.
    engine.Run(10.1);
    EXPECT_FALSE(self->isSmokeProtected);
    self->ActivateSmokeTemporarily();
    engine.Run(9.9);
    EXPECT_TRUE(self->smoke->activeSelf());
    // 9.9 + 0.2 = 10.1 s: visible smoke lasts ten seconds too, and is checked on either side of
    // that limit.
    engine.Run(0.2);
    EXPECT_FALSE(self->smoke->activeSelf());
}

} // namespace
} // namespace modes_test
