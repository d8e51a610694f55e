#pragma once
// What one headless game of `dribbix sim` plays: the mode, the level and size, the ball, the seed and
// the bot's skill, and how the bot answers the extra-time offer and the results panel.
#include <cstdint>
#include <string>

namespace dribbix::sim {

enum class SimMode { Adventure, FreeStyle };
/// What the bot presses on the results panel: the next level (after a success; after a fail there is
/// none, so the menu), the same level again, or back to the menu.
enum class AfterRound { Proceed, Replay, Menu };

struct SimOptions {
    SimMode mode = SimMode::Adventure;
    std::string level = "LEVEL_CLASSIC";
    /// "table", "floor" or "outdoor".
    std::string size = "outdoor";
    /// "classic", "creamy", "ice", "toxic", "mighty" or "fury".
    std::string ball = "classic";
    uint64_t seed = 1;
    /// 1 throws at the speed the rim needs; lower skills miss the speed by more.
    double skill = 1.0;
    AfterRound after = AfterRound::Menu;
    /// The bot watches the video when the extra time is offered.
    bool acceptOffer = false;
    /// Free Style: throws before the game ends.
    int throws = 10;
    /// Adventure: levels played in a row from level, each after the last through the success panel's
    /// Next level button (a fail ends the run early).
    int levels = 1;
};

} // namespace dribbix::sim
