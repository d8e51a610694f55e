#pragma once
// The player of one phone in a headless multiplayer match, one frame at a time so that every phone of
// the match runs in step with the others. The host goes from the menu to hosting, waits in the lobby for
// everyone, picks the level and the size, places the hoop and starts; a joining phone joins by pointing
// its camera at the host's screen. Both then throw with real swipes from their own spot around the hoop
// until each round's results, where the host replays or, after the last round, closes, and a joining
// phone leaves once the host has gone. Controls are tapped at their centre through the pointer routing.
// Each phone throws with a skill of its own, drawn from the match's seed, and aims off for the wind.
#include "apps/sim/MatchOptions.h"
#include "apps/sim/MatchSummary.h"
#include "apps/sim/SharedAnchorDriver.h"
#include "engine/core/Random.h"
#include "engine/ui/PointerRouter.h"

#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace dribbix::sim {

class SimPhone;

class MatchBot {
public:
    MatchBot(engine::Engine& engine, SimPhone& phone, const MatchOptions& options, int index);
    ~MatchBot();
    MatchBot(const MatchBot&) = delete;
    MatchBot& operator=(const MatchBot&) = delete;

    /// Before the phone's frame, with its values live: looks, walks, taps, swipes.
    void BeforeFrame();

    /// Back in the menu after the last round.
    bool done() const { return step_ == Step::Done; }
    /// What the bot is at, for a match that got stuck.
    std::string stepName() const;
    /// Grows with every step and every round ended: unchanged for long, the bot is stuck.
    int progress() const { return int(step_) * 100 + int(scores_.size()); }
    bool host() const { return index_ == 0; }
    /// How well this phone throws: the match's skill when it names one, else drawn from the match's seed,
    /// SKILL_MIN to SKILL_MAX.
    double skill() const { return skill_; }
    static constexpr double SKILL_MIN = 0.5, SKILL_MAX = 1.0;
    /// The phone's round scores and the winners it saw, per round ended.
    const std::vector<int32_t>& scores() const { return scores_; }
    const std::vector<std::vector<std::string>>& winnersSeen() const { return winners_; }
    /// Filled when the phone leaves the play scene (or at the end): name, colour, rounds won.
    const MatchPhone& summary() const { return summary_; }
    MatchPhone& summary() { return summary_; }
    /// Game time of entering the lobby and of the first throw; none before.
    std::optional<double> lobbyAt, firstThrowAt;
    /// Where the host's hoop stands in the room when the host is a player rather than a bot (a window):
    /// a joining phone looks there for the anchor. Unset or none: the spot a host bot places it at.
    std::function<std::optional<glm::vec3>()> hostHoopSpot;

private:
    enum class Step { Menu, Multiplayer, Joining, Lobby, Level, Size, Launch, Anchor, Round, Leave, Done };

    bool Active(const std::string& name) const;
    /// Queues a tap at the control's centre (down this frame, up the next); false when it is not there.
    bool Tap(const std::string& name);
    void PlayRound();
    void Throw();
    void NoteResults();
    /// "table", "floor" or "outdoor": the size this phone's round is played at.
    std::string PlaySize() const;
    glm::vec3 RimInRoom() const;
    glm::vec3 Spot() const;

    engine::Engine& engine_;
    SimPhone& phone_;
    MatchOptions options_;
    int index_;
    engine::Random random_;
    double skill_;
    engine::PointerRouter pointer_;
    std::unique_ptr<SharedAnchorDriver> anchor_;
    /// Touches still to play, one per frame.
    std::deque<std::function<void()>> touches_;
    Step step_ = Step::Menu;
    bool resultsNoted_ = false;
    double resultsAt_ = 0; ///< game time the last results were first seen
    /// How much further than the usual throw distance this phone stands, metres.
    float spotShift_ = 0.0f;
    std::vector<int32_t> scores_;
    std::vector<std::vector<std::string>> winners_;
    MatchPhone summary_;
};

} // namespace dribbix::sim
