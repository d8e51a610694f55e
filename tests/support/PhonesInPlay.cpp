/*
 * Takes a set of phones from launch to a running multiplayer round in six steps, then gives tests
 * access to the objects in play. A step typically acts on one or more phones inside On() and then
 * runs frames on all of them until the effect shows on the engines, since the phones need turns to
 * exchange messages. The steps build on each other and stop at the first that fails, leaving its
 * name in error.
 */
#include "tests/support/PhonesInPlay.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiLayout.h"
#include "game/ar/ARSystemSelector.h"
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
#include "game/scenes/HoopTemplates.h"
#include "game/shot/Player.h"
#include "platform/net/NetworkLayer.h"

namespace test_support {
namespace {

using platform::net::NetworkId;

constexpr float HOOP_DISTANCE = 4.0f;

} // namespace

// The && chain keeps the order and skips the remaining steps after a failure. A failed step
// doesn't throw, so a caller has to check error before using the accessors.
PhonesInPlay::PhonesInPlay(const PhonesInPlayOptions& options) : phones(options.phones), options_(options) {
    Take(Host(), "host") && Take(Join(), "join") && Take(MeetInLobby(), "meet in the lobby") &&
        Take(LoadPlayScene(), "load the play scene") && Take(PutUpHoop(), "put the hoop up") &&
        Take(StartPlaying(), "start playing");
}

// Passes done through so that calls can be chained. The step itself has already run as the
// argument by the time this is entered.
bool PhonesInPlay::Take(bool done, const char* what) {
    if (!done) error = std::string("the phones could not ") + what;
    return done;
}

platform::net::NetworkLayer& PhonesInPlay::Layer(HarnessPhone& phone) {
    return *phone.engine().Service<platform::net::NetworkLayer>();
}

// The phone's scene must already hold a Player, since the lookup's result is dereferenced
// directly. The same goes for Wind and HoopOn with their own types.
game::Player& PhonesInPlay::Thrower(int phone) {
    return *On(phone, [&] { return phones[phone].engine().FindObjectOfType<game::Player>(); });
}

game::HoopBehaviour& PhonesInPlay::Wind(int phone) {
    return *On(phone, [&] { return phones[phone].engine().FindObjectOfType<game::HoopBehaviour>(); });
}

game::Hoop& PhonesInPlay::HoopOn(int phone) {
    return *On(phone, [&] { return phones[phone].engine().FindObjectOfType<game::Hoop>(); });
}

// The hand keeps its pose in room space, hence the conversion. Only the position changes, and the
// AR session gets it at the phone's next frame.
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
        // An unknown player gives a colour with alpha 0, the same value MeetInLobby takes as not
        // yet coloured.
        return record ? record->color : engine::Color{0, 0, 0, 0};
    });
}

bool PhonesInPlay::AllIn(const std::string& scene) {
    for (int i = 0; i < phones.size(); ++i)
        if (phones[i].engine().activeSceneName() != scene) return false;
    return true;
}

// Returns true once the touch was delivered, which doesn't say that the control reacted; callers
// wait for the effect themselves.
bool PhonesInPlay::Tap(int phone, const std::string& control) {
    engine::Engine& e = phones[phone].engine();
    engine::GameObject* object = e.Find(control);
    std::string why;
    const std::optional<glm::vec2> point = object ? engine::TapPoint(e, *object, why) : std::nullopt;
    if (!point) return false;
    // One router serves both halves of the tap, with a round of frames on every phone between
    // them, so the game sees the press and the release in different frames.
    engine::PointerRouter router(e);
    On(phone, [&] { router.Pointer(engine::TouchPhase::Began, *point); });
    phones.Step();
    On(phone, [&] { router.Pointer(engine::TouchPhase::Ended, *point); });
    phones.Step();
    return true;
}

// The host's player starts the game, closes the first start's welcome (its AR session starts) and hosts
// from the multiplayer menu: the connector names the session and loads the lobby.
bool PhonesInPlay::Host() {
    // Only the host is launched here. The other phones still take their turns in each round.
    phones[0].Launch();
    for (const char* control :
         {"WelcomeCloseButton", "MultiplayerButton", "MultiInfoCloseButton", "HostButton"})
        if (!RunUntil([&] { return phones[0].engine().Find(control) != nullptr; }) || !Tap(0, control))
            return false;
    return RunUntil([&] { return phones[0].engine().activeSceneName() == game::SceneNames::LOBBY; });
}

// Each joining phone joins on its networking layer, as its connector does once its camera has read the
// host's code, and passes the lobby's version check.
bool PhonesInPlay::Join() {
    // Phones join one after another: phone 2 starts only once phone 1 shows its client screen.
    for (int i = 1; i < phones.size(); ++i) {
        platform::net::NetworkLayer& layer = Layer(i);
        const std::string name = Layer(0).SessionName();
        On(i, [&] {
            layer.StartClient();
            layer.SearchSession(name);
        });
        // Searches the list afresh on each call, so no pointer into it is kept across frames.
        const auto listed = [&]() -> const platform::net::SessionListing* {
            for (const platform::net::SessionListing& s : layer.SessionList())
                if (s.name == Layer(0).SessionName()) return &s;
            return nullptr;
        };
        if (!RunUntil([&] { return listed() != nullptr; })) return false;
        // RunUntil returns as soon as the condition holds, without another frame, so the listing
        // it found is still there to connect to.
        On(i, [&] { layer.Connect(*listed()); });
        if (!RunUntil([&] { return phones[i].engine().Find("ClientScreen") != nullptr; })) return false;
    }
    return true;
}

// Every phone's registry holds every player, each with the colour the host gave them.
bool PhonesInPlay::MeetInLobby() {
    // With three phones this waits for three records in each of three registries. Alpha 0 marks a
    // player whose colour hasn't arrived.
    return RunUntil([&] {
        for (int i = 0; i < phones.size(); ++i) {
            const auto records =
                On(i, [] { return game::CharacterObjectRegistry::AllPlayersDictionary().Records(); });
            if (int(records.size()) != phones.size()) return false;
            for (const game::CharacterRecord& r : records)
                if (r->color.a == 0) return false;
        }
        return true;
    });
}

bool PhonesInPlay::LoadPlayScene() {
    // As the menu sets the mode and the host's size panel the size on every phone.
    for (int i = 0; i < phones.size(); ++i)
        On(i, [&] {
            // Mode and size are set before the load is requested, so they are in place when the
            // scene starts. They belong to each phone's context and so are written with that phone
            // live.
            game::GameStateTracker::gameMode = i == 0 ? game::GameMode::Server : game::GameMode::Client;
            game::GameStateTracker::sceneSize = options_.sceneSize;
        });
    // Only the host asks for the scene; the wait below covers the others following it.
    On(0, [&] { Layer(0).LoadScene(game::NetworkScenes::IndexOf(game::SceneNames::LEVEL_CLASSIC)); });
    if (!RunUntil([&] { return AllIn(game::SceneNames::LEVEL_CLASSIC); })) return false;
    // Nobody places a hoop of their own: the shared one comes from the host. The joining phones never
    // showed the welcome whose closing starts the AR session.
    for (int i = 0; i < phones.size(); ++i)
        On(i, [&] {
            // The host already selected its AR system by closing the welcome, so the flag keeps it
            // from being selected twice.
            if (auto* selector = phones[i].engine().FindObjectOfType<game::ARSystemSelector>(true))
                if (!selector->isARSystemSelected) selector->SelectARSystem();
            for (game::ModelPlacer* placer : phones[i].engine().FindObjectsOfType<game::ModelPlacer>(true))
                placer->gameObject().SetActive(false);
            if (options_.inPlayScene) options_.inPlayScene(phones[i]);
        });
    return true;
}

bool PhonesInPlay::PutUpHoop() {
    On(0, [&] {
        engine::Engine& e = phones[0].engine();
        // Hoops already in the host's scene go first, so that the shared one takes their place.
        for (game::Hoop* hoop : e.FindObjectsOfType<game::Hoop>(true))
            e.Destroy(&hoop->gameObject());
        // In front of the host's camera, its rim at the camera's height.
        const engine::Transform& camera = Thrower(0).m_Camera->transform();
        // Flattened and normalized again so that the distance is measured level, however the
        // camera is tilted: a forward of (0, -0.6, -0.8) becomes (0, 0, -1). The camera must not
        // look straight up or down, which would leave no direction to normalize.
        glm::vec3 ahead = camera.forward();
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        // The rim height scales with the scene, so the drop does too: at scene size 0.9 the root
        // sits 0.9 times RIM_HEIGHT below the camera.
        const glm::vec3 spot = camera.position() + HOOP_DISTANCE * ahead -
                               glm::vec3(0, game::RIM_HEIGHT * options_.sceneSize, 0);
        // Spawned through the host's networking layer, not its engine, so that the other phones
        // receive the hoop as well, which the wait below checks.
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
        // Without the controller nothing is pressed, and the wait below decides the outcome.
        if (auto* intro = phones[0].engine().FindObjectOfType<game::GameIntroController>())
            intro->ActivateMultiplayerGamePlayPanelButton();
    });
    return RunUntil([&] {
        for (int i = 0; i < phones.size(); ++i) {
            auto* round = On(i, [&] {
                return phones[i].engine().FindObjectOfType<game::MultiPlayerGamePlayController>();
            });
            // A missing countdown panel counts as finished, but a missing round controller
            // doesn't. The first check comes before any frame has run, so a hidden countdown isn't
            // enough: the thrower must also be unpaused and holding a ball, on every phone in the
            // same check.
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
