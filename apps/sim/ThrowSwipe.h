#pragma once
// The upward stroke a bot draws on the screen to throw: the speed the rim needs from where the phone
// stands, missed by more the less skilled the bot is, turned into a stroke the game's swipe recogniser
// reads back as that speed.
#include <glm/vec2.hpp>
#include <optional>

namespace engine {
class Engine;
class Random;
struct Screen;
} // namespace engine

namespace game {
class Player;
}

namespace dribbix::sim {

class SimPhone;

struct ThrowSwipe {
    /// Frames the finger rests on the screen before it moves (the stroke's speed is its length over
    /// the time since the touch began).
    int holdFrames = 1;
    /// Length of the one upward move, screen pixels.
    float strokePixels = 0;
};

/// The stroke for the ball in the thrower's hand; none when no throw at the launch elevation reaches
/// the rim from here (the bot should step closer). skill: 1 throws at the needed speed.
std::optional<ThrowSwipe> PlanThrowSwipe(const engine::Engine& engine, const game::Player& player,
                                         const SimPhone& phone, engine::Random& random, double skill);

/// Where the stroke starts: the bottom fifth of the screen, at its centre.
glm::vec2 SwipeStart(const engine::Screen& screen);

} // namespace dribbix::sim
