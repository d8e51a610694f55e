#include "apps/sim/SimBot.h"

#include "apps/sim/ThrowSwipe.h"

#include "apps/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widgets.h"
#include "game/ar/ModelPlacer.h"
#include "game/core/LevelLoader.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneSizes.h"
#include "game/hoop/Hoop.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/AdventureSuccessPanelController.h"
#include "game/modes/CountdownAnimatorBehaviour.h"
#include "game/modes/FreeStyleGamePlayController.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/shot/BasketBall.h"
#include "game/shot/Player.h"
#include "game/shot/PlayerHoopHelper.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <numbers>

namespace dribbix::sim {
namespace {

using H = game::PlayerPrefsHandler;

/// Where the bot stands to find a surface, the room point it wants the hoop on, and how far from the
/// rim and how high above the hoop's ground it throws from. The room's table stands at its centre; the
/// floor hoops go beside it, near a wall, so that there is room to step back.
struct Stance {
    glm::vec3 eye, hoopSpot;
    float throwDistance, eyeHeight;
};

Stance StanceFor(const std::string& size) {
    if (size == "table") return {{0.0f, 1.25f, -1.0f}, {0.0f, 0.75f, -0.1f}, 0.6f, 0.42f};
    if (size == "floor") return {{1.6f, 1.4f, -2.4f}, {1.6f, 0.0f, 1.2f}, 1.7f, 1.4f};
    return {{1.6f, 1.5f, -2.6f}, {1.6f, 0.0f, 1.6f}, 2.9f, 1.5f};
}

// The hoop placer aims at a third of the screen's height, from the bottom.
constexpr float HIT_TEST_HEIGHT = 1.0f / 3.0f;
// A bonus further than this walk, seconds, is left where it is.
constexpr double BONUS_WALK_SECONDS = 6.0;
constexpr int TOUCH_FINGER = 0;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

SimBot::SimBot(Game& game, const SimOptions& options)
    : game_(game), engine_(game.engine()), options_(options), phone_(game.engine(), game.ar()),
      random_(options.seed), pointer_(game.engine()) {
    bonusLog_ = engine::Log::AddSink([this](const engine::LogLine& line) {
        if (line.text == "POINTS BONUS!" || line.text == "TIME BONUS!" || line.text == "COMBO BONUS!")
            ++bonuses_;
    });
}

SimBot::~SimBot() {
    engine::Log::RemoveSink(bonusLog_);
}

// --- frames and buttons ------------------------------------------------------------------------------

void SimBot::Frame() {
    phone_.Apply();
    engine_.Step(engine_.fixedFrameTime);
    ++frames_;
    TrackFlights();
    if (afterFrame) afterFrame();
}

bool SimBot::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
}

bool SimBot::WaitFor(const std::function<bool()>& condition, double seconds, const std::string& what) {
    const double until = engine_.time().time + seconds;
    while (!condition()) {
        if (engine_.time().time >= until) return Fail("timed out waiting for " + what);
        if (engine_.quitRequested()) return Fail("the game quit while waiting for " + what);
        Frame();
    }
    return true;
}

bool SimBot::Active(const std::string& name) const {
    return engine_.Find(name) != nullptr;
}

bool SimBot::Tap(engine::GameObject* control, const std::string& name) {
    if (!control) return Fail("no button \"" + name + "\" to press");
    // A button held back for a moment (the results panels' against a stray tap) is waited for, as a
    // player waits for it to light up.
    const engine::Ref<engine::GameObject> ref(control);
    auto pressable = [&ref] {
        const auto* button = ref ? ref->GetComponent<engine::Button>() : nullptr;
        return !button || button->interactable;
    };
    if (!pressable() && !WaitFor(pressable, MAX_SECONDS_HELD_BACK, "\"" + name + "\" to be pressable"))
        return false;
    control = ref.get();
    if (!control) return Fail("the button \"" + name + "\" went away");
    std::string why;
    const std::optional<glm::vec2> point = engine::TapPoint(engine_, *control, why);
    if (!point) return Fail("cannot press \"" + name + "\": " + why);
    // Down in one frame, up in the next, as a finger taps.
    pointer_.Pointer(engine::TouchPhase::Began, *point);
    Frame();
    pointer_.Pointer(engine::TouchPhase::Ended, *point);
    Frame();
    return true;
}

bool SimBot::Press(const std::string& name) {
    return Tap(engine_.Find(name), name);
}

bool SimBot::PressIn(const std::string& panel, const std::string& button) {
    engine::GameObject* parent = engine_.Find(panel);
    return Tap(parent ? parent->FindChild(button) : nullptr, panel + "/" + button);
}

// --- the game --------------------------------------------------------------------------------------

std::optional<std::vector<SimSummary>> SimBot::Play() {
    game_.Launch();
    if (!GoThroughMenu() || !PlaceHoop() || !ChooseBall() || !TakeSpot()) return std::nullopt;
    const bool adventure = options_.mode == SimMode::Adventure;
    std::vector<SimSummary> summaries;
    for (int played = 0; played < (adventure ? options_.levels : 1); ++played) {
        SimSummary summary;
        summary.mode = adventure ? "adventure" : "freestyle";
        summary.size = options_.size;
        summary.ball = options_.ball;
        summary.seed = options_.seed;
        const int throws = throws_, baskets = baskets_, bonuses = bonuses_;
        const int64_t frames = frames_;
        xpBefore_ = H::GetInt_Encyrpted(H::XP);
        const auto started = std::chrono::steady_clock::now();
        // Between the levels of a run the bot goes on to the next level; after the last, as told.
        const bool last = played + 1 == options_.levels;
        if (adventure ? !PlayAdventure(summary, last ? options_.after : AfterRound::Proceed)
                      : !PlayFreeStyle(summary))
            return std::nullopt;
        summary.throws = throws_ - throws;
        summary.baskets = baskets_ - baskets;
        summary.bonuses = bonuses_ - bonuses;
        summary.frames = frames_ - frames;
        summary.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (summary.frames > 0) summary.frameUs = summary.wallMs * 1000.0 / double(summary.frames);
        summaries.push_back(summary);
        if (adventure && !last &&
            (summary.result != "success" || game::LevelLoader::GetNextLevelName(summary.level) == "NO_LEVEL"))
            break; // a fail, or the last level of the table: no next level to go on to
    }
    return summaries;
}

bool SimBot::GoThroughMenu() {
    if (!WaitFor([&] { return engine_.activeSceneName() == game::SceneNames::MENU && Active("MainButtons"); },
                 10, "the main menu"))
        return false;
    Frame();
    // The first start asks to close the welcome message; that also starts the AR system.
    if (Active("WelcomeMessage") && !Press("WelcomeCloseButton")) return false;
    // After 45 minutes of play the menu asks for a rating; the bot answers as most players do.
    if (Active("RateUsPanel") && !PressIn("RateUsPanel", "LaterButton")) return false;

    if (options_.mode == SimMode::Adventure) {
        if (!Press("AdventureButton")) return false;
        if (Active("SingleplayerInfo") && !Press("SingleInfoCloseButton")) return false;
        if (!Active("SceneListWindow")) return Fail("the level list did not open");
        if (!Press("LevelButton_" + options_.level)) return false;
        if (!Active("SizeWindow"))
            return Fail("level " + options_.level + " is locked: win the level before it first");
    } else if (!Press("FreeStyleButton")) {
        return false;
    }
    const std::string sizeButton = options_.size == "table"   ? "TableSizeButton"
                                   : options_.size == "floor" ? "FloorSizeButton"
                                                              : "OutdoorSizeButton";
    if (!Press(sizeButton) || !Press("LaunchButton")) return false;
    return WaitFor([&] { return engine_.activeSceneName() == game::SceneNames::LEVEL_CLASSIC; }, 5,
                   "the play scene");
}

bool SimBot::WalkTo(const glm::vec3& roomTarget, const std::function<glm::vec3()>& lookAt,
                    double maxSeconds) {
    const double until = engine_.time().time + maxSeconds;
    while (!phone_.StepTowards(roomTarget, engine_.fixedFrameTime)) {
        if (lookAt) phone_.LookAt(lookAt());
        Frame();
        if (engine_.time().time >= until) return false;
    }
    if (lookAt) phone_.LookAt(lookAt());
    return true;
}

bool SimBot::PlaceHoop() {
    const Stance stance = StanceFor(options_.size);
    WalkTo(
        stance.eye, [&] { return stance.hoopSpot; }, 10);

    // Look at the spot until tracking finds its surface and the placer shows the hoop; sweep a little
    // to the sides when it takes long.
    const double start = engine_.time().time;
    const bool found = WaitFor(
        [&] {
            const double t = engine_.time().time - start;
            const float sweep = t < 3.0 ? 0.0f : 0.4f * float(std::sin(0.8 * (t - 3.0)));
            phone_.AimScreenHeightAt(HIT_TEST_HEIGHT, stance.hoopSpot + glm::vec3(sweep, 0.0f, 0.0f));
            return Active("PlacingPanel");
        },
        30, "a surface to place the hoop on");
    if (!found) return false;

    // Slide the hoop onto the spot, then fix it.
    const double settle = engine_.time().time + 1.0;
    while (engine_.time().time < settle) {
        phone_.AimDroppedRayAt(game::ModelPlacer::AIM_DROP, stance.hoopSpot);
        Frame();
    }
    if (!Press("ConfirmButton")) return false;
    return WaitFor([&] { return Active(game::BALL_SELECTION_PANEL); }, 2, "the ball selection");
}

bool SimBot::ChooseBall() {
    engine::GameObject* list = engine_.Find("BallList");
    engine::GameObject* nameObject = engine_.Find("BallNameText");
    auto* snap = list ? list->GetComponent<engine::SnapList>() : nullptr;
    auto* name = nameObject ? nameObject->GetComponent<engine::Text>() : nullptr;
    if (!snap || !name) return Fail("the ball selection has no ball list");
    for (int i = 0; i < snap->itemCount && Lower(name->text) != options_.ball; ++i)
        if (!Press("NextBallButton")) return false;
    if (Lower(name->text) != options_.ball)
        return Fail("no ball \"" + options_.ball + "\" in the ball selection");
    if (!Press("SelectButton")) return false;
    return WaitFor(
        [&] { return Active(game::ADVENTURE_GAME_PLAY_PANEL) || Active(game::FREE_STYLE_GAME_PLAY_PANEL); },
        5, "the play panel");
}

glm::vec3 SimBot::RimInRoom() const {
    auto* hoop = engine_.FindObjectOfType<game::Hoop>();
    engine::GameObject* pass1 = hoop ? game::FindPass1(*hoop) : nullptr;
    return pass1 ? phone_.RoomFromWorld(pass1->transform().position()) : phone_.pose.position;
}

bool SimBot::TakeSpot() {
    auto* hoop = engine_.FindObjectOfType<game::Hoop>();
    if (!hoop) return Fail("no hoop stands in the play scene");
    const Stance stance = StanceFor(options_.size);
    // The hoop model itself, not the root above it: on the iPhone path the model hangs under the
    // "User Anchor", whose pose is the surface's, not the hoop's. The model was turned to face the bot
    // when it was made: its forward points at the thrower's side.
    const engine::Transform& model = hoop->transform();
    const glm::vec3 ground = phone_.RoomFromWorld(model.position());
    glm::vec3 front = phone_.RoomFromWorld(model.position() + model.forward()) - ground;
    front.y = 0.0f;
    front = glm::length(front) > 1e-4f ? glm::normalize(front) : glm::vec3(0, 0, -1);
    spot_ = RimInRoom() + front * stance.throwDistance;
    spot_.y = ground.y + stance.eyeHeight;
    DismissInfoPanels();
    WalkTo(
        spot_, [&] { return RimInRoom(); }, 15);
    return true;
}

void SimBot::DismissInfoPanels() {
    for (const char* panel :
         {"AdventureIntroPanel", "AdventureWindInfoPanel", "FreeStyleIntroPanel", "FreeStyleWindInfoPanel"})
        if (Active(panel)) PressIn(panel, "OkButton");
}

bool SimBot::ReadyToThrow() const {
    const auto* player = engine_.FindObjectOfType<game::Player>();
    if (!player || player->isPaused || !player->holdingBall || !player->isPlayerSetupComplete) return false;
    const game::BasketBall* ball = player->currentBall.get();
    return ball && !ball->isThrown && !Active(game::CountdownAnimatorBehaviour::COUNT_DOWN_TIMER_PANEL);
}

void SimBot::Throw() {
    if (glm::length(phone_.pose.position - spot_) > 0.01f)
        WalkTo(
            spot_, [&] { return RimInRoom(); }, 10);
    phone_.LookAt(RimInRoom());
    Frame(); // the thrower holds the ball in front of the turned camera
    auto* player = engine_.FindObjectOfType<game::Player>();
    if (!ReadyToThrow() || !player->playerHoopHelper) return;
    game::BasketBall* ball = player->currentBall.get();

    const std::optional<ThrowSwipe> swipe = PlanThrowSwipe(engine_, *player, phone_, random_, options_.skill);
    if (!swipe) {
        // No throw at this elevation reaches the rim from here: a step closer.
        glm::vec3 towards = RimInRoom() - spot_;
        towards.y = 0.0f;
        if (glm::length(towards) > 1e-4f) spot_ += glm::normalize(towards) * 0.2f;
        return;
    }
    const glm::vec2 from = SwipeStart(engine_.screen());
    auto& input = engine_.System<engine::Input>();
    input.QueueTouch(TOUCH_FINGER, engine::TouchPhase::Began, from);
    for (int i = 0; i < swipe->holdFrames; ++i)
        Frame();
    const glm::vec2 to = from + glm::vec2(0.0f, swipe->strokePixels);
    input.QueueTouch(TOUCH_FINGER, engine::TouchPhase::Moved, to);
    Frame();
    input.QueueTouch(TOUCH_FINGER, engine::TouchPhase::Ended, to);
    Frame();

    if (ball && ball->isThrown) {
        ++throws_;
        flights_.push_back({ball, false});
    } else if (Active("TooCloseToHoopPanel")) {
        // Refused from too close: a step back.
        glm::vec3 away = spot_ - RimInRoom();
        away.y = 0.0f;
        if (glm::length(away) > 1e-4f) spot_ += glm::normalize(away) * 0.3f;
    }
}

bool SimBot::ChaseBonus() {
    engine::GameObject* bonus = engine_.Find("Bonus");
    if (!bonus) return false;
    const engine::Ref<engine::GameObject> target(bonus);
    const glm::vec3 where = phone_.RoomFromWorld(bonus->transform().position());
    if (glm::length(where - phone_.pose.position) / SimPhone::WALK_SPEED > BONUS_WALK_SECONDS) return false;
    // Walk into it; it goes when it is collected (or when it expires on the way).
    const double until = engine_.time().time + BONUS_WALK_SECONDS + 1.0;
    while (target && engine_.time().time < until) {
        phone_.StepTowards(phone_.RoomFromWorld(target->transform().position()), engine_.fixedFrameTime);
        phone_.LookAt(RimInRoom());
        Frame();
    }
    return true;
}

void SimBot::TrackFlights() {
    for (Flight& flight : flights_)
        if (const game::BasketBall* ball = flight.ball.get(); ball && ball->didMakeScore && !flight.scored) {
            flight.scored = true;
            ++baskets_;
        }
    std::erase_if(flights_, [](const Flight& f) { return !f.ball; });
}

bool SimBot::PlayAdventure(SimSummary& summary, AfterRound after) {
    auto* round = engine_.FindObjectOfType<game::AdventureGamePlayController>(true);
    if (!round) return Fail("the play scene has no Adventure round");
    const engine::Ref<game::AdventureGamePlayController> roundRef(round);
    const double giveUp = engine_.time().time + MAX_GAME_SECONDS;
    bool success = false;
    for (;;) {
        if (engine_.time().time > giveUp) return Fail("the round did not end");
        if (!roundRef) return Fail("the round went away before it ended");
        DismissInfoPanels();
        if (Active("SuccessPanel")) {
            success = true;
            break;
        }
        if (Active("FailPanel")) break;
        if (Active("VideoPanel")) {
            if (!PressIn("VideoPanel", options_.acceptOffer ? "YesButton" : "NoButton")) return false;
            continue;
        }
        if (ReadyToThrow()) {
            if (!ChaseBonus()) Throw();
            continue;
        }
        Frame();
    }

    summary.result = success ? "success" : "fail";
    summary.level = round->levelName;
    summary.score = round->score;
    summary.target = round->scoreNeeded;
    summary.timeLeft = std::max(0.0, double(round->timeLeft));
    const auto* panel = engine_.FindObjectOfType<game::AdventureSuccessPanelController>(true);
    summary.stars = success && panel ? panel->SuccesPanelStarCount : 0;
    summary.xpGained = int64_t(H::GetInt_Encyrpted(H::XP)) - xpBefore_;

    // The results panel, as told; after a fail there is no next level.
    const std::string panelName = success ? "SuccessPanel" : "FailPanel";
    const bool toMenu = after == AfterRound::Menu || (!success && after == AfterRound::Proceed);
    const std::string button = toMenu                        ? "MenuButton"
                               : after == AfterRound::Replay ? "ReplayButton"
                                                             : "NextButton";
    if (!PressIn(panelName, button)) return false;
    if (toMenu)
        return WaitFor([&] { return engine_.activeSceneName() == game::SceneNames::MENU; }, 5,
                       "the main menu");
    return WaitFor([&] { return Active(game::CountdownAnimatorBehaviour::COUNT_DOWN_TIMER_PANEL); }, 5,
                   "the next round's countdown");
}

bool SimBot::PlayFreeStyle(SimSummary& summary) {
    auto* round = engine_.FindObjectOfType<game::FreeStyleGamePlayController>(true);
    if (!round) return Fail("the play scene has no Free Style round");
    // A long run is fine as long as balls keep flying; a bot that cannot throw any more gives up.
    double lastThrow = engine_.time().time;
    int thrown = throws_;
    while (throws_ < options_.throws) {
        if (throws_ != thrown) {
            thrown = throws_;
            lastThrow = engine_.time().time;
        }
        if (engine_.time().time - lastThrow > MAX_SECONDS_WITHOUT_A_THROW)
            return Fail("no ball was thrown for " + std::to_string(int(MAX_SECONDS_WITHOUT_A_THROW)) + " s");
        DismissInfoPanels();
        if (ReadyToThrow())
            Throw();
        else
            Frame();
    }
    // The last balls land (or go) before the score is read.
    if (!WaitFor([&] { return flights_.empty(); }, game::Player::BALL_LIFETIME_SINGLE_PLAYER + 1.0,
                 "the last ball to land"))
        return false;
    summary.result = "done";
    summary.level = "LEVEL_CLASSIC";
    summary.score = round->score;
    summary.xpGained = int64_t(H::GetInt_Encyrpted(H::XP)) - xpBefore_;
    return true;
}

} // namespace dribbix::sim
