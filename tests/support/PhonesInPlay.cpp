#include "tests/support/PhonesInPlay.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiLayout.h"
#include "game/ar/ModelPlacer.h"
#include "game/core/GameStateTracker.h"
#include "game/core/SceneNames.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/HoopBehaviour.h"
#include "game/modes/GameIntroController.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/MultiPlayerGamePlayController.h"
#include "game/multiplayer/NetworkScenes.h"
#include "game/multiplayer/SessionConnector.h"
#include "game/scenes/HoopTemplates.h"
#include "game/shot/Player.h"
#include "platform/net/NetworkLayer.h"
#include "platform/net/SessionListener.h"

namespace test_support {
namespace {

using platform::net::NetworkEntity;
using platform::net::NetworkId;

constexpr const char* SESSION = "6f1c2b8e-3d4a-4e5f-9a7b-1c2d3e4f5a6b";
constexpr float HOOP_DISTANCE = 4.0f;

// The layer's relay link is up.
struct Started : platform::net::SessionListener {
    bool done = false;
    void OnStartDone(bool ok) override { done = ok; }
};

bool IsCharacter(const NetworkEntity& e) {
    return e.templateId() == int(game::EntityTemplates::Character);
}

} // namespace

PhonesInPlay::PhonesInPlay(const PhonesInPlayOptions& options) : phones(options.phones), options_(options) {
    phones.Launch();
    Take(RunUntil([&] { return AllIn(game::SceneNames::MENU); }), "reach the menu") &&
        Take(LeaveTheMenus(), "leave their menus") && Take(Host(), "host") && Take(Join(), "join") &&
        Take(MakeCharacters(), "make their characters") && Take(LoadPlayScene(), "load the play scene") &&
        Take(PutUpHoop(), "put the hoop up") && Take(StartPlaying(), "start playing");
}

bool PhonesInPlay::Take(bool done, const char* what) {
    if (!done) error = std::string("the phones could not ") + what;
    return done;
}

platform::net::NetworkLayer& PhonesInPlay::Layer(HarnessPhone& phone) {
    return *phone.engine().Service<platform::net::NetworkLayer>();
}

game::Player& PhonesInPlay::Thrower(int phone) {
    return *On(phone, [&] { return phones[phone].engine().FindObjectOfType<game::Player>(); });
}

game::HoopBehaviour& PhonesInPlay::Wind(int phone) {
    return *On(phone, [&] { return phones[phone].engine().FindObjectOfType<game::HoopBehaviour>(); });
}

game::Hoop& PhonesInPlay::HoopOn(int phone) {
    return *On(phone, [&] { return phones[phone].engine().FindObjectOfType<game::Hoop>(); });
}

void PhonesInPlay::StandAt(int phone, const glm::vec3& world) {
    On(phone, [&] { phones[phone].hand().pose.position = phones[phone].hand().RoomFromWorld(world); });
}

NetworkId PhonesInPlay::CharacterOf(int phone) {
    return On(phone, [] { return game::CharacterObjectRegistry::MyCharacterId(); });
}

engine::Color PhonesInPlay::ColorOn(int phone, NetworkId player) {
    return On(phone, [&] {
        const game::CharacterRecord record =
            game::CharacterObjectRegistry::GetCharacterViaEntityNetworkId(player);
        return record ? record->color : engine::Color{0, 0, 0, 0};
    });
}

bool PhonesInPlay::AllIn(const std::string& scene) {
    for (int i = 0; i < phones.size(); ++i)
        if (phones[i].engine().activeSceneName() != scene) return false;
    return true;
}

bool PhonesInPlay::Tap(int phone, const std::string& control) {
    engine::Engine& e = phones[phone].engine();
    engine::GameObject* object = e.Find(control);
    std::string why;
    const std::optional<glm::vec2> point = object ? engine::TapPoint(e, *object, why) : std::nullopt;
    if (!point) return false;
    engine::PointerRouter router(e);
    On(phone, [&] { router.Pointer(engine::TouchPhase::Began, *point); });
    phones.Step();
    On(phone, [&] { router.Pointer(engine::TouchPhase::Ended, *point); });
    phones.Step();
    return true;
}

// Each player closes the first start's welcome (the AR session starts). The menu's session connector
// is switched off: the session is started on the layer here, and the characters made as the lobby
// makes them.
bool PhonesInPlay::LeaveTheMenus() {
    for (int i = 0; i < phones.size(); ++i) {
        if (!Tap(i, "WelcomeCloseButton")) return false;
        On(i, [&] {
            if (auto* connector = phones[i].engine().FindObjectOfType<game::SessionConnector>())
                connector->gameObject().SetActive(false);
        });
    }
    return true;
}

bool PhonesInPlay::Start(int phone, bool server) {
    platform::net::NetworkLayer& layer = Layer(phone);
    Started started;
    layer.AddListener(&started);
    On(phone, [&] { server ? layer.StartServer() : layer.StartClient(); });
    const bool done = RunUntil([&] { return started.done; });
    layer.RemoveListener(&started);
    return done;
}

bool PhonesInPlay::Host() {
    if (!Start(0, true)) return false;
    On(0, [&] { Layer(0).SetServerSessionName(SESSION); });
    return RunUntil([&] { return Layer(0).IsConnected(); });
}

bool PhonesInPlay::Join() {
    for (int i = 1; i < phones.size(); ++i) {
        platform::net::NetworkLayer& layer = Layer(i);
        if (!Start(i, false)) return false;
        if (!RunUntil([&] { return !layer.SessionList().empty(); })) return false;
        On(i, [&] { layer.Connect(layer.SessionList().front()); });
        if (!RunUntil([&] { return layer.IsConnected(); })) return false;
    }
    return true;
}

// Each phone makes its character; every phone records them in the order they arrived, the host giving
// the colours, which the others take from it.
bool PhonesInPlay::MakeCharacters() {
    for (int i = 0; i < phones.size(); ++i)
        On(i,
           [&] { Layer(i).Instantiate(int(game::EntityTemplates::Character), {}, glm::quat(1, 0, 0, 0)); });
    const auto charactersOn = [&](int phone) {
        int count = 0;
        for (NetworkEntity* e : Layer(phone).Entities())
            count += IsCharacter(*e);
        return count;
    };
    if (!RunUntil([&] {
            for (int i = 0; i < phones.size(); ++i)
                if (charactersOn(i) != phones.size()) return false;
            return true;
        }))
        return false;
    for (int i = 0; i < phones.size(); ++i)
        On(i, [&] {
            for (NetworkEntity* e : Layer(i).Entities())
                if (IsCharacter(*e)) game::CharacterObjectRegistry::CreatePlayer(e->networkId(), *e);
        });
    for (int i = 1; i < phones.size(); ++i)
        for (int j = 0; j < phones.size(); ++j) {
            const NetworkId id = CharacterOf(j);
            const engine::Color color = ColorOn(0, id);
            On(i, [&] { game::CharacterObjectRegistry::SetCharacterColor(id, color); });
        }
    return true;
}

bool PhonesInPlay::LoadPlayScene() {
    // As the menu sets the mode and the host's size panel the size on every phone.
    for (int i = 0; i < phones.size(); ++i)
        On(i, [&] {
            game::GameStateTracker::gameMode = i == 0 ? game::GameMode::Server : game::GameMode::Client;
            game::GameStateTracker::sceneSize = options_.sceneSize;
        });
    On(0, [&] { Layer(0).LoadScene(game::NetworkScenes::IndexOf(game::SceneNames::LEVEL_CLASSIC)); });
    if (!RunUntil([&] { return AllIn(game::SceneNames::LEVEL_CLASSIC); })) return false;
    // Nobody places a hoop of their own: the shared one comes from the host.
    for (int i = 0; i < phones.size(); ++i)
        On(i, [&] {
            for (game::ModelPlacer* placer : phones[i].engine().FindObjectsOfType<game::ModelPlacer>(true))
                placer->gameObject().SetActive(false);
            if (options_.inPlayScene) options_.inPlayScene(phones[i]);
        });
    return true;
}

bool PhonesInPlay::PutUpHoop() {
    On(0, [&] {
        engine::Engine& e = phones[0].engine();
        for (game::Hoop* hoop : e.FindObjectsOfType<game::Hoop>(true))
            e.Destroy(&hoop->gameObject());
        // In front of the host's camera, its rim at the camera's height.
        const engine::Transform& camera = Thrower(0).m_Camera->transform();
        glm::vec3 ahead = camera.forward();
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        const glm::vec3 spot = camera.position() + HOOP_DISTANCE * ahead -
                               glm::vec3(0, game::RIM_HEIGHT * options_.sceneSize, 0);
        Layer(0).Instantiate(int(game::EntityTemplates::ClassicRoot), spot,
                             glm::quatLookAt(ahead, glm::vec3(0, 1, 0)));
    });
    return RunUntil([&] {
        for (int i = 0; i < phones.size(); ++i)
            if (!On(i, [&] { return phones[i].engine().FindObjectOfType<game::Hoop>(); })) return false;
        return true;
    });
}

// The host's start control: the countdown on every phone, then the throwers may throw.
bool PhonesInPlay::StartPlaying() {
    On(0, [&] {
        if (auto* intro = phones[0].engine().FindObjectOfType<game::GameIntroController>())
            intro->ActivateMultiplayerGamePlayPanelButton();
    });
    return RunUntil([&] {
        for (int i = 0; i < phones.size(); ++i) {
            auto* round = On(i, [&] {
                return phones[i].engine().FindObjectOfType<game::MultiPlayerGamePlayController>();
            });
            const engine::GameObject* countdown = round ? round->countDownTimerPanel.get() : nullptr;
            const game::Player& thrower = Thrower(i);
            if (!round || (countdown && countdown->activeInHierarchy()) || thrower.isPaused ||
                !thrower.holdingBall)
                return false;
        }
        return true;
    });
}

} // namespace test_support
