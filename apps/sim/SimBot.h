#pragma once
// The bot of `dribbix sim`: a player who taps the game's buttons at the centre of their boxes on
// screen (found by object name, pressed through the window's pointer routing), walks and
// turns the phone in the simulated room and throws by swiping on the screen (real touch events, so the
// game's swipe recogniser decides what a throw is). It plays from the start scene to the results panel,
// one round or several Adventure levels in a row, and reports what happened in each.
#include "apps/sim/SimOptions.h"
#include "apps/sim/SimPhone.h"
#include "apps/sim/SimSummary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerRouter.h"

#include <atomic>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {
class BasketBall;
class Player;
} // namespace game

namespace dribbix {
class Game;
}

namespace dribbix::sim {

class SimBot {
public:
    /// Longest an Adventure round may take before it is given up, seconds of game time.
    static constexpr double MAX_GAME_SECONDS = 20 * 60;
    /// Free Style is given up when no ball has been thrown for this long, seconds of game time.
    static constexpr double MAX_SECONDS_WITHOUT_A_THROW = 60;
    /// Game seconds a press waits for a button that is shown but not yet pressable.
    static constexpr double MAX_SECONDS_HELD_BACK = 5;

    SimBot(Game& game, const SimOptions& options);
    ~SimBot();
    SimBot(const SimBot&) = delete;
    SimBot& operator=(const SimBot&) = delete;

    /// Plays the game from its launch; a summary per level played (one for Free Style), each with the
    /// wall time of its round, or nullopt with error() saying where the game could not go on.
    std::optional<std::vector<SimSummary>> Play();
    /// Runs after every frame the bot plays (a watcher of the screens it passes through).
    std::function<void()> afterFrame;
    const std::string& error() const { return error_; }

private:
    struct Flight {
        engine::Ref<game::BasketBall> ball;
        bool scored = false;
    };

    // Frames and buttons.
    void Frame();
    bool WaitFor(const std::function<bool()>& condition, double seconds, const std::string& what);
    bool Active(const std::string& name) const;
    /// Taps the control's centre; fails when it is missing or something else takes the tap there.
    bool Tap(engine::GameObject* control, const std::string& name);
    bool Press(const std::string& name);
    bool PressIn(const std::string& panel, const std::string& button);
    bool Fail(std::string message);

    // The game's steps.
    bool GoThroughMenu();
    bool PlaceHoop();
    bool ChooseBall();
    bool TakeSpot();
    /// One Adventure round to its results panel, where the bot presses what after says.
    bool PlayAdventure(SimSummary& summary, AfterRound after);
    bool PlayFreeStyle(SimSummary& summary);
    void DismissInfoPanels();
    bool ReadyToThrow() const;
    bool WalkTo(const glm::vec3& roomTarget, const std::function<glm::vec3()>& lookAt, double maxSeconds);
    void Throw();
    bool ChaseBonus();
    void TrackFlights();
    glm::vec3 RimInRoom() const;

    Game& game_;
    engine::Engine& engine_;
    SimOptions options_;
    SimPhone phone_;
    engine::Random random_;
    engine::PointerRouter pointer_;
    std::string error_;
    engine::Log::SinkId bonusLog_ = 0;

    int64_t frames_ = 0;
    int throws_ = 0, baskets_ = 0;
    /// Counted from the game log, which may be written from another thread.
    std::atomic<int> bonuses_{0};
    int32_t xpBefore_ = 0;
    std::vector<Flight> flights_;
    glm::vec3 spot_{0.0f}; ///< where the bot throws from, room space
};

} // namespace dribbix::sim
