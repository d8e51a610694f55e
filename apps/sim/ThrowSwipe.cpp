#include "apps/sim/ThrowSwipe.h"

#include "apps/sim/SimPhone.h"
#include "engine/core/Engine.h"
#include "game/core/SceneSizes.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/HoopBehaviour.h"
#include "game/shot/BasketBall.h"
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
// At skill 0 the aim is off sideways by this angle (one standard deviation).
constexpr double AIM_ERROR_AT_NO_SKILL_DEGREES = 6.0;

double StandardNormal(engine::Random& random) {
    const double u1 = std::max(1e-9, double(random.Value())), u2 = double(random.Value());
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// The wind's mean acceleration of a thrown ball, world axes: the ball pushes itself each frame with
// 2 × (wind force ÷ stability) × s² × direction, and each push acts for one physics step.
glm::vec3 WindAcceleration(const engine::Engine& engine, const game::Player& player) {
    const auto* hoop = engine.FindObjectOfType<game::Hoop>();
    const game::HoopBehaviour* holder = hoop ? hoop->GetComponent<game::HoopBehaviour>() : nullptr;
    if (!holder) holder = engine.FindObjectOfType<game::HoopBehaviour>();
    const game::BasketBall* ball = player.currentBall.get();
    if (!hoop || !holder || !ball || !(ball->stability > 0.0f) || !(hoop->windForce > 0.0f))
        return glm::vec3(0.0f);
    const float s = player.m_sceneSize;
    const float mass = s * player.messOfBall;
    if (!(mass > 0.0f) || !(engine.fixedFrameTime > 0.0f)) return glm::vec3(0.0f);
    const float pushesPerSecond = 1.0f / engine.fixedFrameTime;
    const float force = 2.0f * hoop->windForce / ball->stability * s * s;
    return holder->windDirection * (force / mass * engine.time().fixedDeltaTime * pushesPerSecond);
}

} // namespace

std::optional<ThrowSwipe> PlanThrowSwipe(const engine::Engine& engine, const game::Player& player,
                                         const SimPhone& phone, engine::Random& random, double skill) {
    if (!player.playerHoopHelper) return std::nullopt;
    const float needed =
        player.playerHoopHelper->CalculateNecessaryVelocityForScore(90.0f - game::Player::BALL_THROW_ANGLE);
    if (!std::isfinite(needed)) return std::nullopt;
    const double normal = StandardNormal(random);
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

std::optional<glm::vec3> AimPoint(const engine::Engine& engine, const game::Player& player,
                                  engine::Random& random, double skill) {
    game::PlayerHoopHelper* helper = player.playerHoopHelper.get();
    const game::BasketBall* ball = player.currentBall.get();
    if (!helper || !ball) return std::nullopt;
    helper->GetHorizontalDistanceToRim(); // finds the rim again when the hoop was replaced
    engine::GameObject* pass1 = helper->pass1.get();
    if (!pass1) return std::nullopt;
    const glm::vec3 rim = pass1->transform().position();
    glm::vec3 line = rim - ball->transform().position();
    line.y = 0.0f;
    const float distance = glm::length(line);
    if (distance < 1e-4f) return rim;
    line /= distance;
    const glm::vec3 across{-line.z, 0.0f, line.x};

    // The flight to the rim at the speed the throw assistance gives it.
    float drift = 0.0f;
    const float speed = helper->CalculateNecessaryVelocityForScore(90.0f - game::Player::BALL_THROW_ANGLE);
    const float elevation = glm::radians(helper->GetThrowAngle(90.0f - game::Player::BALL_THROW_ANGLE));
    const float along = speed * std::cos(elevation);
    if (std::isfinite(speed) && along > 1e-3f) {
        const float seconds = distance / along;
        drift = 0.5f * glm::dot(WindAcceleration(engine, player), across) * seconds * seconds;
    }
    float miss = 0.0f;
    if (skill < 1.0) {
        const double degrees =
            StandardNormal(random) * AIM_ERROR_AT_NO_SKILL_DEGREES * (1.0 - std::max(skill, 0.0));
        miss = distance * float(std::tan(glm::radians(degrees)));
    }
    return rim + across * (miss - drift);
}

glm::vec2 SwipeStart(const engine::Screen& screen) {
    return {float(screen.width) * 0.5f, float(screen.height) * 0.2f};
}

} // namespace dribbix::sim
