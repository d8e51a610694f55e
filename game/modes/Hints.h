#pragma once
// The playing hints the fail panel shows, in the player's language.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class Hints {
public:
    /// Takes the six texts from the localisation table ("hint1" ... "hint6").
    explicit Hints(engine::Engine& engine);

    std::string HINT1, HINT2, HINT3, HINT4, HINT5, HINT6;
    /// HINT1 ... HINT6 in that order.
    std::vector<std::string> hintsList;

    /// One of the six, chosen uniformly at random.
    std::string GenerateHint();

private:
    engine::Engine& engine_;
};

} // namespace game
