#include "apps/sim/MatchBot.h"

#include "apps/sim/SimPhone.h"
#include "apps/sim/ThrowSwipe.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameStateTracker.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneSizes.h"
#include "game/hoop/Hoop.h"
#include "game/modes/CountdownAnimatorBehaviour.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/MultiPlayerGamePlayController.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/shot/BasketBall.h"
#include "game/shot/Player.h"
#include "game/shot/PlayerHoopHelper.h"
#include "platform/net/NetworkLayer.h"

#include <algorithm>
#include <cmath>

namespace dribbix::sim {
namespace {

using game::GameState;
using game::GameStateTracker;

/// Where the hoop goes and where the phones stand to place and find it, by scene size (room space;
/// within the 4 m at which a resolve sees the anchor's surroundings), and how far from the rim they
/// throw.
struct Stance {
    glm::vec3 hoopSpot;
    glm::vec3 eyes[4];
    float throwDistance;
};

Stance StanceFor(const std::string& size) {
    if (size == "table")
        return {{0.0f, 0.75f, -0.1f},
                {{0.0f, 1.25f, -1.0f}, {0.9f, 1.4f, -0.8f}, {-0.9f, 1.35f, -0.9f}, {0.5f, 1.5f, -1.6f}},
                0.6f};
    if (size == "floor")
        return {{1.6f, 0.0f, 1.2f},
                {{1.6f, 1.4f, -1.0f}, {2.5f, 1.5f, -0.8f}, {0.7f, 1.4f, -0.9f}, {2.0f, 1.6f, -1.3f}},
                1.7f};
    return {{1.6f, 0.0f, 1.6f},
            {{1.6f, 1.5f, -1.0f}, {2.6f, 1.5f, -0.8f}, {0.6f, 1.4f, -0.9f}, {2.1f, 1.6f, -1.2f}},
            2.9f};
}

/// Eye height above the hoop's ground the bots throw from, by scene size.
float EyeHeight(const std::string& size) {
    return size == "table" ? 0.42f : size == "floor" ? 1.4f : 1.5f;
}

/// Each phone throws from its own side of the hoop's front, degrees.
constexpr float SPOT_ANGLES[4] = {0.0f, 32.0f, -32.0f, 60.0f};
constexpr int TOUCH_FINGER = 0;
/// How long the host looks at a round's results before it replays or closes, seconds.
constexpr double RESULTS_READING_SECONDS = 3.0;

const char* SizeButton(const std::string& size) {
    return size == "table" ? "TableSizeButton" : size == "floor" ? "FloorSizeButton" : "OutdoorSizeButton";
}

} // namespace

MatchBot::MatchBot(engine::Engine& engine, SimPhone& phone, const MatchOptions& options, int index)
    : engine_(engine), phone_(phone), options_(options), index_(index),
      random_(options.seed * 7919u + uint64_t(index)), pointer_(engine) {
    const double drawn = SKILL_MIN + (SKILL_MAX - SKILL_MIN) * double(random_.Value());
    skill_ = options.skill ? std::clamp(*options.skill, 0.0, 1.0) : drawn;
    summary_.skill = skill_;
    phone_.pose.position = StanceFor(options_.size).eyes[index_ % 4];
}

MatchBot::~MatchBot() = default;

bool MatchBot::Active(const std::string& name) const {
    return engine_.Find(name) != nullptr;
}

bool MatchBot::Tap(const std::string& name) {
    engine::GameObject* control = engine_.Find(name);
    if (!control) return false;
    std::string why;
    const std::optional<glm::vec2> point = engine::TapPoint(engine_, *control, why);
    if (!point) return false;
    touches_.push_back([this, p = *point] { pointer_.Pointer(engine::TouchPhase::Began, p); });
    touches_.push_back([this, p = *point] { pointer_.Pointer(engine::TouchPhase::Ended, p); });
    return true;
}

std::string MatchBot::stepName() const {
    switch (step_) {
    case Step::Menu:
        return "the main menu";
    case Step::Multiplayer:
        return "the multiplayer menu";
    case Step::Joining:
        return "scanning the host's code";
    case Step::Lobby:
        return host() ? "the lobby, waiting for the players" : "the lobby, waiting for the host";
    case Step::Level:
        return "the level list";
    case Step::Size:
    case Step::Launch:
        return "the size panel";
    case Step::Anchor:
        return "the shared anchor";
    case Step::Round:
        return "round " + std::to_string(scores_.size() + 1);
    case Step::Leave:
        return "leaving for the menu";
    case Step::Done:
        return "done";
    }
    return {};
}

void MatchBot::BeforeFrame() {
    if (!touches_.empty()) {
        auto touch = std::move(touches_.front());
        touches_.pop_front();
        touch();
        return;
    }
    const std::string& scene = engine_.activeSceneName();
    switch (step_) {
    case Step::Menu:
        if (scene != game::SceneNames::MENU) return;
        if (Active("WelcomeMessage")) {
            Tap("WelcomeCloseButton");
            return;
        }
        if (Tap("MultiplayerButton")) step_ = Step::Multiplayer;
        return;
    case Step::Multiplayer:
        // The first visit explains multiplayer first.
        if (Active("MultiplayerInfo")) {
            Tap("MultiInfoCloseButton");
            return;
        }
        if (Tap(host() ? "HostButton" : "JoinButton")) step_ = host() ? Step::Lobby : Step::Joining;
        return;
    case Step::Joining:
        // The camera looks at the host's screen until the code is read and the lobby comes.
        if (scene == game::SceneNames::LOBBY) step_ = Step::Lobby;
        return;
    case Step::Lobby: {
        if (scene != game::SceneNames::LOBBY) {
            if (!host() && scene == game::SceneNames::LEVEL_CLASSIC) step_ = Step::Anchor;
            return;
        }
        if (!lobbyAt) lobbyAt = engine_.time().time;
        if (!host() || !Active("ServerScreen")) return;
        // Everyone has joined and shows up with a name.
        const auto records = game::CharacterObjectRegistry::AllPlayersDictionary().Records();
        if (int(records.size()) < options_.players) return;
        for (const auto& r : records)
            if (r->userName.empty()) return;
        if (Tap("LobbyStartButton")) step_ = Step::Level;
        return;
    }
    case Step::Level:
        if (Tap("LevelButton_" + options_.level)) step_ = Step::Size;
        return;
    case Step::Size:
        if (Tap(SizeButton(options_.size))) step_ = Step::Launch;
        return;
    case Step::Launch:
        if (Tap("LaunchButton")) step_ = Step::Anchor;
        return;
    case Step::Anchor:
        if (scene != game::SceneNames::LEVEL_CLASSIC) return;
        if (!anchor_)
            anchor_ =
                std::make_unique<SharedAnchorDriver>(engine_, phone_, StanceFor(options_.size).hoopSpot);
        // The round's length is a scene value: the match's, when it names one (set until the round
        // starts, on whichever copy of the scene is loaded).
        if (auto* round = engine_.FindObjectOfType<game::MultiPlayerGamePlayController>(true);
            round && options_.roundTime)
            round->totalTime = *options_.roundTime;
        // The ball choice that follows the host's confirm: the one shown.
        if (Active(game::BALL_SELECTION_PANEL) && Tap("SelectButton")) return;
        if (hostHoopSpot)
            if (const std::optional<glm::vec3> spot = hostHoopSpot()) anchor_->spot = *spot;
        anchor_->BeforeFrame();
        if (host() && GameStateTracker::gameState == GameState::Server_WaitingClickToStartMulti &&
            Tap("StartGameButton"))
            step_ = Step::Round;
        if (!host() && GameStateTracker::gameState == GameState::PlayingMulti) step_ = Step::Round;
        return;
    case Step::Round:
        // A joining phone whose session ended is taken back to the menu by the game itself.
        if (scene == game::SceneNames::MENU) {
            step_ = Step::Done;
            return;
        }
        PlayRound();
        return;
    case Step::Leave:
        if (scene == game::SceneNames::MENU) step_ = Step::Done;
        return;
    case Step::Done:
        return;
    }
}

std::string MatchBot::PlaySize() const {
    // A joining phone plays at the size its host sent, which a player hosting in a window chooses.
    if (host()) return options_.size;
    const float scale = game::GameStateTracker::sceneSize;
    if (scale == game::SceneSizes::Table) return "table";
    if (scale == game::SceneSizes::Floor) return "floor";
    return "outdoor";
}

glm::vec3 MatchBot::RimInRoom() const {
    auto* hoop = engine_.FindObjectOfType<game::Hoop>();
    engine::GameObject* pass1 = hoop ? game::FindPass1(*hoop) : nullptr;
    return pass1 ? phone_.RoomFromWorld(pass1->transform().position()) : StanceFor(PlaySize()).hoopSpot;
}

glm::vec3 MatchBot::Spot() const {
    auto* hoop = engine_.FindObjectOfType<game::Hoop>();
    if (!hoop) return phone_.pose.position;
    // The model faces the host's side: each phone stands on its own bearing from the rim in front of it.
    const engine::Transform& model = hoop->transform();
    const glm::vec3 ground = phone_.RoomFromWorld(model.position());
    glm::vec3 front = phone_.RoomFromWorld(model.position() + model.forward()) - ground;
    front.y = 0.0f;
    front = glm::length(front) > 1e-4f ? glm::normalize(front) : glm::vec3(0, 0, -1);
    const float a = glm::radians(SPOT_ANGLES[index_ % 4]);
    const glm::vec3 bearing{front.x * std::cos(a) - front.z * std::sin(a), 0.0f,
                            front.x * std::sin(a) + front.z * std::cos(a)};
    const std::string size = PlaySize();
    glm::vec3 spot = RimInRoom() + bearing * (StanceFor(size).throwDistance + spotShift_);
    spot.y = ground.y + EyeHeight(size);
    return spot;
}

void MatchBot::PlayRound() {
    if (Active("MultiplayerSuccessPanel")) {
        if (!resultsNoted_) NoteResults();
        const auto* layer = engine_.Service<platform::net::NetworkLayer>();
        // The host reads the results a moment, as the others do theirs, before it goes on.
        if (host() && engine_.time().time - resultsAt_ >= RESULTS_READING_SECONDS) {
            const bool last = int(scores_.size()) >= options_.rounds;
            if (Tap(last ? "MultiplayerCloseButton" : "MultiplayerReplayButton") && last) step_ = Step::Leave;
        } else if (!layer || !layer->IsConnected()) {
            if (Tap("MultiplayerCloseButton")) step_ = Step::Leave;
        }
        return;
    }
    resultsNoted_ = false;
    const glm::vec3 spot = Spot();
    if (glm::length(phone_.pose.position - spot) > 0.01f) {
        phone_.StepTowards(spot, engine_.fixedFrameTime);
        phone_.LookAt(RimInRoom());
        return;
    }
    phone_.LookAt(RimInRoom());
    Throw();
}

void MatchBot::Throw() {
    const auto* player = engine_.FindObjectOfType<game::Player>();
    if (!player || player->isPaused || !player->holdingBall || !player->isPlayerSetupComplete) return;
    const game::BasketBall* ball = player->currentBall.get();
    if (!ball || ball->isThrown || Active(game::CountdownAnimatorBehaviour::COUNT_DOWN_TIMER_PANEL)) return;
    if (Active("TooCloseToHoopPanel")) {
        spotShift_ += 0.3f; // refused from too close: a step back
        return;
    }
    // Looking where the throw should go: the camera turns this frame, before the stroke begins.
    if (const std::optional<glm::vec3> aim = AimPoint(engine_, *player, random_, skill_))
        phone_.LookAt(phone_.RoomFromWorld(*aim));
    const std::optional<ThrowSwipe> swipe = PlanThrowSwipe(engine_, *player, phone_, random_, skill_);
    if (!swipe) {
        spotShift_ -= 0.2f; // no throw reaches the rim from here: a step closer
        return;
    }
    const glm::vec2 from = SwipeStart(engine_.screen());
    const glm::vec2 to = from + glm::vec2(0.0f, swipe->strokePixels);
    auto& input = engine_.System<engine::Input>();
    input.QueueTouch(TOUCH_FINGER, engine::TouchPhase::Began, from);
    for (int i = 1; i < swipe->holdFrames; ++i)
        touches_.push_back([] {});
    touches_.push_back([&input, to] { input.QueueTouch(TOUCH_FINGER, engine::TouchPhase::Moved, to); });
    touches_.push_back([this, &input, to] {
        input.QueueTouch(TOUCH_FINGER, engine::TouchPhase::Ended, to);
        if (!firstThrowAt) firstThrowAt = engine_.time().time;
    });
}

void MatchBot::NoteResults() {
    resultsNoted_ = true;
    resultsAt_ = engine_.time().time;
    const auto* round = engine_.FindObjectOfType<game::MultiPlayerGamePlayController>(true);
    if (!round) return;
    scores_.push_back(round->score);
    std::vector<std::string> names;
    if (!round->winnersByRound.empty())
        for (const game::CharacterRecord& w : round->winnersByRound.back())
            names.push_back(w->userName);
    winners_.push_back(std::move(names));
    if (const game::CharacterRecord me = game::CharacterObjectRegistry::MyCharacter()) {
        summary_.name = me->userName;
        summary_.color = {me->color.r, me->color.g, me->color.b, me->color.a};
        summary_.roundsWon = me->roundsWon;
    }
}

} // namespace dribbix::sim
