/*
 * Brings simulated phones through hosting, joining and launching into the play scene, then steps
 * them together and compares where each one has the shared hoop. Start comes before the measuring
 * calls: it opens the host's session, brings the others in through Connect and taps through the
 * host's lobby, waiting for a condition between stages. Connect raises playing_, which decides
 * whose drivers Step runs and which phones the later waits check. Start and Connect wait with the
 * harness's own loop, so the drivers stay idle until a caller uses this class's Step or RunUntil.
 * The first failure's text stays in error_.
 */
#include "tests/anchor/AnchorMatch.h"

#include "engine/core/Engine.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/SceneNames.h"
#include "game/multiplayer/AnchorEntityController.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkEvents.h"
#include "game/multiplayer/NetworkScenes.h"
#include "platform/net/NetworkLayer.h"

#include <algorithm>

namespace anchortest {
namespace {

constexpr const char* SESSION_NAME = "6f1c2a9e-4b7d-4e21-9a3f-0c5d8e7b1a24";

// Where each phone stands: the host a step back from the table, the others around it.
const glm::vec3 STANDS[] = {
    {0.0f, 1.25f, -1.0f}, {0.9f, 1.4f, -0.8f}, {-0.9f, 1.35f, -0.9f}, {0.5f, 1.5f, -1.6f}};

platform::net::NetworkLayer& Layer(test_support::HarnessPhone& phone) {
    return *phone.engine().Service<platform::net::NetworkLayer>();
}

} // namespace

void SessionHeard::OnGlobalEvent(const platform::net::NetworkEvent& event) {
    // The descriptor pointer is tested before its type number is read, so an event without one is
    // passed over.
    if (event.desc && event.desc->typeNumber == game::AnchorResolved::TYPE)
        reports.push_back(game::AnchorResolved(event).clientid());
}

AnchorMatch::AnchorMatch(int count, uint64_t seed, platform::net::LinkConditions link)
    : phones({.phones = count, .seed = seed, .link = link}) {
    for (int i = 0; i < count; ++i) {
        heard.push_back(std::make_unique<SessionHeard>());
        // The layer gets a raw pointer. Each SessionHeard has its own heap allocation, so its
        // address holds while the vector grows.
        phones[i].In([&] { Layer(phones[i]).AddListener(heard.back().get()); });
        // Beyond four phones the places repeat: phone 4 gets 4 % 4 = 0, the host's stand.
        phones[i].hand().pose.position = STANDS[i % 4];
        drivers.push_back(std::make_unique<dribbix::sim::SharedAnchorDriver>(phones[i].engine(),
                                                                             phones[i].hand(), HOOP_SPOT));
    }
}

// Members are destroyed in reverse order of declaration, so heard goes before phones.
// Unregistering first keeps the layers from holding pointers to listeners that are already freed.
AnchorMatch::~AnchorMatch() {
    for (int i = 0; i < phones.size(); ++i)
        phones[i].In([&] { Layer(phones[i]).RemoveListener(heard[size_t(i)].get()); });
}

bool AnchorMatch::Start(int joining) {
    // The players have been here before and closed the welcome message: the AR system is chosen as the
    // play scene wakes.
    for (int i = 0; i < phones.size(); ++i)
        phones[i].In([] {
            game::PlayerPrefsHandler::SetInt_Encyrpted(game::PlayerPrefsHandler::HAS_PLAYED, 1);
            game::PlayerPrefsHandler::SetInt_Encyrpted(game::PlayerPrefsHandler::WELCOME_MESSAGE_SHOWN, 1);
        });
    // The host's session and its lobby, as the menu's Host button starts them.
    phones[0].In([&] { Layer(phones[0]).StartServer(); });
    bool ok = phones.RunUntil([&] { return heard[0]->started; }, 300);
    phones[0].In([&] { Layer(phones[0]).SetServerSessionName(SESSION_NAME); });
    // When the start above timed out, the && skips this second wait and the failure is returned at
    // once.
    ok = ok &&
         phones.RunUntil([&] { return phones[0].In([&] { return Layer(phones[0]).IsConnected(); }); }, 300);
    if (!ok) return Fail("the host's session was not listed");
    phones[0].In([&] {
        game::GameStateTracker::gameMode = game::GameMode::Server;
        Layer(phones[0]).LoadScene(game::NetworkScenes::IndexOf(game::SceneNames::LOBBY));
    });
    ok = phones.RunUntil([&] { return phones[0].engine().Find("ServerScreen") != nullptr; }, 600);
    if (!ok) return Fail("the host's lobby did not show");
    // The others join (as a scanned code connects them) and pass the lobby's version check.
    for (int i = 1; ok && i <= joining; ++i)
        ok = Connect(i) &&
             phones.RunUntil([&] { return phones[i].engine().Find("ClientScreen") != nullptr; }, 600);
    // If Connect failed, its own message is already stored and this one is dropped: error() then
    // reads "phone 2 did not join", say, and not this broader text.
    if (!ok) return Fail("not every phone reached the lobby");
    // Players must be known on both sides before the launch. With two phones joining, playing_ is
    // 3, so each of the three registries must hold exactly 3 entries.
    ok = phones.RunUntil(
        [&] {
            for (int i = 0; i < playing_; ++i)
                if (phones[i].In([] {
                        return game::CharacterObjectRegistry::AllPlayersDictionary().size();
                    }) != size_t(playing_))
                    return false;
            return true;
        },
        600);
    if (!ok) return Fail("not every phone has a record of every player");

    // The host picks the first level at table size and launches it on every phone.
    for (const auto& [panel, control] :
         std::vector<std::pair<std::string, std::string>>{{"", "LobbyStartButton"},
                                                          {"", "LevelButton_LEVEL_CLASSIC"},
                                                          {"", "TableSizeButton"},
                                                          {"", "LaunchButton"}})
        ok = ok && Tap(0, panel, control);
    // The taps are chained through ok, so after one that finds no target the later controls are
    // left untouched.
    if (!ok) return Fail("the host could not pick the level and size and launch");
    ok = ok && phones.RunUntil(
                   [&] {
                       for (int i = 0; i < playing_; ++i)
                           if (phones[i].engine().activeSceneName() != game::SceneNames::LEVEL_CLASSIC)
                               return false;
                       return true;
                   },
                   600);
    if (!ok) return Fail("not every phone loaded the play scene");
    return true;
}

bool AnchorMatch::WaitForState(int phone, game::GameState state, double maxSeconds) {
    return RunUntil([&] { return State(phone) == int(state); }, maxSeconds);
}

size_t AnchorMatch::ReportsFrom(int phone) {
    // The id is read on the phone itself, then looked for in the host's list. Repeated reports
    // count separately, so a test can tell one report from two.
    const uint64_t id = phones[phone].In([] { return game::CharacterObjectRegistry::MyCharacterId(); });
    return size_t(std::count(heard[0]->reports.begin(), heard[0]->reports.end(), id));
}

std::string AnchorMatch::PublishedId(int phone) {
    const auto* anchor = Find<game::AnchorEntityController>(phone);
    return anchor ? anchor->m_CloudAnchorId : std::string();
}

size_t AnchorMatch::Logged(int phone, const std::string& start) {
    const auto texts = phones[phone].log().Texts();
    return size_t(std::count_if(texts.begin(), texts.end(),
                                [&](const std::string& line) { return line.starts_with(start); }));
}

// Keeps the earliest message, since later failures tend to follow from it, and returns false so
// that callers can return the call itself.
bool AnchorMatch::Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
    return false;
}

bool AnchorMatch::Connect(int phone) {
    test_support::HarnessPhone& p = phones[phone];
    p.In([&] {
        Layer(p).StartClient();
        Layer(p).SearchSession(SESSION_NAME);
    });
    bool connected = false;
    const bool ok = phones.RunUntil(
        [&] {
            return p.In([&] {
                platform::net::NetworkLayer& layer = Layer(p);
                if (layer.IsConnected()) return true;
                // Once the connection has been requested, later rounds just wait for IsConnected
                // and do not ask again.
                if (connected) return false;
                for (const platform::net::SessionListing& session : layer.SessionList())
                    if (session.name == SESSION_NAME) {
                        layer.Connect(session);
                        connected = true;
                    }
                return false;
            });
        },
        600);
    if (!ok) return Fail("phone " + std::to_string(phone) + " did not join");
    // The count includes the host, so phone 2 joining makes it 3. Phones are expected to join in
    // index order, because the loops treat all indices below playing_ as playing.
    playing_ = std::max(playing_, phone + 1);
    return true;
}

void AnchorMatch::Step() {
    for (int i = 0; i < phones.size(); ++i) {
        // The driver acts first so that its phone's frame sees the result. Phones that have not
        // joined still get their frame, without a driver.
        if (i < playing_) phones[i].In([&] { drivers[size_t(i)]->BeforeFrame(); });
        phones[i].Step();
    }
}

// Time is counted in frames at 60 a second: 5.0 seconds allows 300 rounds. A limit below one frame
// runs none and just tests the condition.
bool AnchorMatch::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    for (int frame = 0; frame < int(maxSeconds * 60.0); ++frame) {
        if (condition()) return true;
        Step();
    }
    // The last round may have met the condition, so it is tested once more.
    return condition();
}

bool AnchorMatch::ShareAnchor(double maxSeconds) {
    return RunUntil(
        [&] {
            for (int i = 0; i < playing_; ++i)
                if (!phones[i].In([&] { return drivers[size_t(i)]->Done(); })) return false;
            return true;
        },
        maxSeconds);
}

int AnchorMatch::State(int phone) {
    // The game state is a static, so it is read inside In to get this phone's value.
    return phones[phone].In([] { return int(game::GameStateTracker::gameState); });
}

std::optional<platform::Pose> AnchorMatch::Hoop(int phone) {
    return phones[phone].In(
        [&] { return dribbix::sim::HoopInRoom(phones[phone].engine(), phones[phone].hand()); });
}

dribbix::sim::AnchorAlignment AnchorMatch::Alignment(int phone) {
    const auto host = Hoop(0), mine = Hoop(phone);
    if (!host || !mine) {
        Fail("no shared hoop on phone 0 or phone " + std::to_string(phone));
        // Far above MAX_ERROR_CM and MAX_ERROR_DEG, so a missing hoop cannot pass as aligned.
        return {1e9, 1e9};
    }
    return dribbix::sim::CompareHoops(*host, *mine);
}

bool AnchorMatch::Tap(int phone, const std::string& panel, const std::string& control) {
    test_support::HarnessPhone& p = phones[phone];
    std::optional<glm::vec2> point;
    engine::PointerRouter pointer(p.engine());
    p.In([&] {
        engine::GameObject* parent = panel.empty() ? nullptr : p.engine().Find(panel);
        engine::GameObject* target = panel.empty() ? p.engine().Find(control)
                                     : parent      ? parent->FindChild(control)
                                                   : nullptr;
        std::string why;
        if (target) point = engine::TapPoint(p.engine(), *target, why);
        if (point) pointer.Pointer(engine::TouchPhase::Began, *point);
    });
    // Nothing was pressed, so no frame is spent.
    if (!point) return false;
    // The press and the release each get a frame of this phone alone; the other phones and the
    // drivers do not advance. True means the tap was delivered, not that the control reacted.
    p.Step();
    p.In([&] { pointer.Pointer(engine::TouchPhase::Ended, *point); });
    p.Step();
    return true;
}

} // namespace anchortest
