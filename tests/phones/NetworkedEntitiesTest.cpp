// The networked balls, hoop, bonuses, player markers and smoke between whole games in one process: the
// phones join one session through the networking layer, make their characters and player records as
// the lobby does, and load the play scene, where the host puts up the shared hoop.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/ar/ARSystemSelector.h"
#include "game/ar/ModelPlacer.h"
#include "game/core/GameStateTracker.h"
#include "game/core/SceneNames.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/HoopBehaviour.h"
#include "game/hoop/HoopScoreEffectsController.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkListeners.h"
#include "game/multiplayer/NetworkScenes.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/scenes/BonusTemplate.h"
#include "game/scenes/HoopTemplates.h"
#include "game/shot/BasketBall.h"
#include "game/shot/BonusBehaviour.h"
#include "game/shot/BonusSpawner.h"
#include "game/shot/Player.h"
#include "game/shot/Self.h"
#include "game/shot/WindGenerator.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/net/NetworkLayer.h"
#include "platform/net/SessionListener.h"
#include "tests/support/PhoneHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::net::NetworkEntity;
using platform::net::NetworkId;
using test_support::HarnessPhone;
using test_support::PhoneHarness;

constexpr const char* SESSION = "6f1c2b8e-3d4a-4e5f-9a7b-1c2d3e4f5a6b";
constexpr float SIZE = game::SceneSizes::Outdoor;

struct QuietLog {
    QuietLog() { engine::Log::SetStderr(false); }
    ~QuietLog() { engine::Log::SetStderr(true); }
};

/// Stands in for the session connector's SmokeBonusEvent handler: the smoke starts on every marker.
struct SmokeOnEveryMarker : game::GlobalEventListener {
    void OnEvent(const game::SmokeBonusEvent&) override {
        for (game::Self* self : engine().FindObjectsOfType<game::Self>())
            self->ActivateSmokeTemporarily();
    }
};

platform::net::NetworkLayer& Layer(HarnessPhone& phone) {
    return *phone.engine().Service<platform::net::NetworkLayer>();
}

/// Phone 0 hosts; every phone is in the play scene of the session with the host's hoop up.
class InPlay {
public:
    explicit InPlay(int players, platform::net::LinkConditions link = {})
        : phones({.phones = players, .seed = 11, .link = link}) {
        phones.Launch();
        ok = Done(phones.RunUntil([&] { return AllIn(game::SceneNames::MENU); }, 600), "reach the menu") &&
             Done(StartAR(), "start their AR sessions") && Done(Host(), "host") && Done(Join(), "join") &&
             Done(MakeCharacters(), "make the characters") && Done(LoadPlayScene(), "load the play scene") &&
             Done(PutUpHoop(), "put the hoop up");
    }

    template <class Fn> decltype(auto) On(int phone, Fn&& fn) {
        return phones[phone].In(std::forward<Fn>(fn));
    }
    bool RunUntil(const std::function<bool()>& condition, int64_t frames = 600) {
        return phones.RunUntil(condition, frames);
    }
    game::Player& Thrower(int phone) {
        return *On(phone, [&] { return phones[phone].engine().FindObjectOfType<game::Player>(); });
    }
    game::HoopBehaviour& Wind(int phone) {
        return *On(phone, [&] { return phones[phone].engine().FindObjectOfType<game::HoopBehaviour>(); });
    }
    game::Hoop& HoopOn(int phone) {
        return *On(phone, [&] { return phones[phone].engine().FindObjectOfType<game::Hoop>(); });
    }
    /// Puts the phone (its camera, and so its marker) at a point of its own world.
    void StandAt(int phone, const glm::vec3& world) {
        On(phone, [&] { phones[phone].hand().pose.position = phones[phone].hand().RoomFromWorld(world); });
    }
    NetworkId CharacterOf(int phone) {
        return On(phone, [] { return game::CharacterObjectRegistry::MyCharacterId(); });
    }
    engine::Color ColorOn(int phone, NetworkId player) {
        return On(phone, [&] {
            return game::CharacterObjectRegistry::GetCharacterViaEntityNetworkId(player)->color;
        });
    }

    PhoneHarness phones;
    bool ok = false;

private:
    static bool Done(bool done, const char* what) {
        if (!done) ADD_FAILURE() << "The phones could not " << what;
        return done;
    }
    bool AllIn(const std::string& scene) {
        for (int i = 0; i < phones.size(); ++i)
            if (phones[i].engine().activeSceneName() != scene) return false;
        return true;
    }
    int CharactersOn(int phone) {
        int count = 0;
        for (NetworkEntity* e : Layer(phones[phone]).Entities())
            count += e->templateId() == int(game::EntityTemplates::Character);
        return count;
    }
    // As when the player closes the welcome message.
    bool StartAR() {
        for (int i = 0; i < phones.size(); ++i)
            On(i, [&] { phones[i].engine().FindObjectOfType<game::ARSystemSelector>()->SelectARSystem(); });
        return true;
    }
    // The layer's relay link is up.
    struct Started : platform::net::SessionListener {
        bool done = false;
        void OnStartDone(bool ok) override { done = ok; }
    };
    bool Start(int phone, bool server) {
        platform::net::NetworkLayer& layer = Layer(phones[phone]);
        Started started;
        layer.AddListener(&started);
        On(phone, [&] { server ? layer.StartServer() : layer.StartClient(); });
        const bool done = RunUntil([&] { return started.done; });
        layer.RemoveListener(&started);
        return done;
    }
    bool Host() {
        if (!Start(0, true)) return false;
        On(0, [&] { Layer(phones[0]).SetServerSessionName(SESSION); });
        return RunUntil([&] { return Layer(phones[0]).IsConnected(); });
    }
    bool Join() {
        for (int i = 1; i < phones.size(); ++i) {
            platform::net::NetworkLayer& layer = Layer(phones[i]);
            if (!Start(i, false)) return false;
            if (!RunUntil([&] { return !layer.SessionList().empty(); })) return false;
            On(i, [&] { layer.Connect(layer.SessionList().front()); });
            if (!RunUntil([&] { return layer.IsConnected(); })) return false;
        }
        return true;
    }
    // Each phone makes its character; every phone records them in the order they arrived, the host
    // giving the colours, which the others take from it.
    bool MakeCharacters() {
        for (int i = 0; i < phones.size(); ++i)
            On(i, [&] {
                Layer(phones[i]).Instantiate(int(game::EntityTemplates::Character), {},
                                             glm::quat(1, 0, 0, 0));
            });
        if (!RunUntil([&] {
                for (int i = 0; i < phones.size(); ++i)
                    if (CharactersOn(i) != phones.size()) return false;
                return true;
            }))
            return false;
        for (int i = 0; i < phones.size(); ++i)
            On(i, [&] {
                for (NetworkEntity* e : Layer(phones[i]).Entities())
                    if (e->templateId() == int(game::EntityTemplates::Character))
                        game::CharacterObjectRegistry::CreatePlayer(e->networkId(), *e);
            });
        for (int i = 1; i < phones.size(); ++i)
            for (int j = 0; j < phones.size(); ++j) {
                const NetworkId id = CharacterOf(j);
                const engine::Color color = ColorOn(0, id);
                On(i, [&] { game::CharacterObjectRegistry::SetCharacterColor(id, color); });
            }
        return true;
    }
    bool LoadPlayScene() {
        for (int i = 0; i < phones.size(); ++i)
            On(i, [&] {
                game::GameStateTracker::gameMode = i == 0 ? game::GameMode::Server : game::GameMode::Client;
                game::GameStateTracker::sceneSize = SIZE;
            });
        On(0, [&] {
            Layer(phones[0]).LoadScene(game::NetworkScenes::IndexOf(game::SceneNames::LEVEL_CLASSIC));
        });
        if (!RunUntil([&] { return AllIn(game::SceneNames::LEVEL_CLASSIC); })) return false;
        // Nobody places a hoop of their own here: the shared one comes from the host.
        for (int i = 0; i < phones.size(); ++i)
            On(i, [&] {
                engine::Engine& e = phones[i].engine();
                for (game::ModelPlacer* placer : e.FindObjectsOfType<game::ModelPlacer>(true))
                    placer->gameObject().SetActive(false);
                e.CreateObject("SmokeOnEveryMarker").AddComponent<SmokeOnEveryMarker>();
            });
        return true;
    }
    // The host's hoop 4 m in front of its camera, its rim at the camera's height; then play begins.
    bool PutUpHoop() {
        On(0, [&] {
            engine::Engine& e = phones[0].engine();
            for (game::Hoop* hoop : e.FindObjectsOfType<game::Hoop>(true))
                e.Destroy(&hoop->gameObject());
            const engine::Transform& camera = Thrower(0).m_Camera->transform();
            glm::vec3 ahead = camera.forward();
            ahead.y = 0;
            const glm::vec3 spot =
                camera.position() + 4.0f * glm::normalize(ahead) - glm::vec3(0, game::RIM_HEIGHT * SIZE, 0);
            const glm::quat facing = glm::quatLookAt(glm::normalize(ahead), glm::vec3(0, 1, 0));
            Layer(phones[0]).Instantiate(int(game::EntityTemplates::ClassicRoot), spot, facing);
        });
        if (!RunUntil([&] {
                for (int i = 0; i < phones.size(); ++i)
                    if (!On(i, [&] { return phones[i].engine().FindObjectOfType<game::Hoop>(); }))
                        return false;
                return true;
            }))
            return false;
        for (int i = 0; i < phones.size(); ++i)
            On(i, [&] { game::GameStateTracker::gameState = game::GameState::PlayingMulti; });
        return RunUntil([&] {
            for (int i = 0; i < phones.size(); ++i)
                if (!Thrower(i).holdingBall) return false;
            return true;
        });
    }
};

TEST(NetworkedEntities, ABallThrownOnOnePhoneFliesOnTheOtherAndScoresThereInItsThrowersColour) {
    QuietLog quiet;
    InPlay play(2);
    ASSERT_TRUE(play.ok);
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
    ASSERT_TRUE(play.ok);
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
    InPlay play(3);
    ASSERT_TRUE(play.ok);
    const NetworkId bonus = PutUpBonus(play, game::BonusSpawner::POINTS_ID);
    NetworkEntity* onHost = Layer(play.phones[0]).FindEntity(bonus);
    ASSERT_TRUE(onHost);
    const glm::vec3 spot = onHost->gameObject()->transform().position();
    // Made where it stays, at the scene's size, on every phone.
    for (int i = 1; i < 3; ++i) {
        const engine::Transform& copy = Layer(play.phones[i]).FindEntity(bonus)->gameObject()->transform();
        EXPECT_EQ(copy.position(), spot);
        EXPECT_NEAR(copy.lossyScale().x, onHost->gameObject()->transform().lossyScale().x, 1e-5f);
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

TEST(NetworkedEntities, SmokeBlindsEveryPlayerButTheCollector) {
    QuietLog quiet;
    InPlay play(2);
    ASSERT_TRUE(play.ok);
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
    EXPECT_EQ(play.phones[0].log().Count("Protecting myself from smoke"), 1);
    EXPECT_EQ(play.phones[1].log().Count("SMOKE BONUS!"), 0);
    play.phones.Seconds(game::Self::SMOKE_TIME);
    for (int phone : {0, 1})
        for (game::Self* self : markers(phone))
            EXPECT_FALSE(self->smoke->activeSelf());
}

} // namespace
