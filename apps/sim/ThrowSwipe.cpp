#include "apps/sim/ThrowSwipe.h"

#include "apps/sim/SimPhone.h"
#include "engine/core/Engine.h"
#include "game/core/SceneSizes.h"
#include "game/shot/Player.h"
#include "game/shot/PlayerHoopHelper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dribbix::sim {
namespace {

// A swipe of this many cm/s is a full-strength throw (strength = sqrt(speed) / 8, at most 1).
constexpr float FULL_STRENGTH_SWIPE_DIVISOR = 8.0f;
// How long a stroke the bot draws: a little over the recogniser's 2 cm, well under its 10 cm.
constexpr float SWIPE_MIN_CM = 2.1f, SWIPE_TARGET_CM = 3.0f, SWIPE_MAX_CM = 9.5f;
// At skill 0 the swipe's speed is off by this share of the right one (one standard deviation).
constexpr double SPEED_ERROR_AT_NO_SKILL = 0.6;

} // namespace

std::optional<ThrowSwipe> PlanThrowSwipe(const engine::Engine& engine, const game::Player& player,
                                         const SimPhone& phone, engine::Random& random, double skill) {
    if (!player.playerHoopHelper) return std::nullopt;
    const float needed =
        player.playerHoopHelper->CalculateNecessaryVelocityForScore(90.0f - game::Player::BALL_THROW_ANGLE);
    if (!std::isfinite(needed)) return std::nullopt;
    const double u1 = std::max(1e-9, double(random.Value())), u2 = double(random.Value());
    const double normal = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    const double error = normal * SPEED_ERROR_AT_NO_SKILL * (1.0 - std::clamp(skill, 0.0, 1.0));
    float sizeFactor = 1.0f;
    if (player.m_sceneSize == game::SceneSizes::Table) sizeFactor = game::Player::TABLE_SIZE_VELOCITY_FACTOR;
    if (player.m_sceneSize == game::SceneSizes::Floor) sizeFactor = game::Player::FLOOR_SIZE_VELOCITY_FACTOR;
    const float strength =
        std::clamp(float(needed * (1.0 + error)) / (player.initialVelocity * sizeFactor), 0.05f, 1.0f);
    const float swipeSpeed = std::pow(strength * FULL_STRENGTH_SWIPE_DIVISOR, 2.0f); // cm/s

    // One straight stroke upwards: down, held for some frames, then one move far enough to count.
    const float dt = engine.fixedFrameTime;
    int frames = std::max(1, int(std::lround(SWIPE_TARGET_CM / (swipeSpeed * dt))));
    while (swipeSpeed * dt * float(frames) < SWIPE_MIN_CM)
        ++frames;
    while (frames > 1 && swipeSpeed * dt * float(frames) > SWIPE_MAX_CM)
        --frames;
    return ThrowSwipe{frames, swipeSpeed * dt * float(frames) * phone.PixelsPerCentimetre()};
}

glm::vec2 SwipeStart(const engine::Screen& screen) {
    return {float(screen.width) * 0.5f, float(screen.height) * 0.2f};
}

} // namespace dribbix::sim
