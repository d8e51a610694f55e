#pragma once
// The upward stroke a bot draws on the screen to throw: the speed the rim needs from where the phone
// stands, missed by more the less skilled the bot is, turned into a stroke the game's swipe recogniser
// reads back as that speed; and where the bot looks as it throws: at the rim, aimed off against the
// wind as a player learns to from the hoop's flag, and off by more the less skilled it is.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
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

/// The point of the game's world to look at for the throw of the ball in the thrower's hand: the rim's
/// entry, moved across the line of the throw against the sideways drift the current wind gives the ball
/// over its flight, and off along that cross line by an aiming error drawn for this throw (none at skill
/// 1, when random is left untouched); the rim's entry itself when no throw reaches it from here. None
/// without a ball in hand or a rim.
std::optional<glm::vec3> AimPoint(const engine::Engine& engine, const game::Player& player,
                                  engine::Random& random, double skill);

/// Where the stroke starts: the bottom fifth of the screen, at its centre.
glm::vec2 SwipeStart(const engine::Screen& screen);

} // namespace dribbix::sim
