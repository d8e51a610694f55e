/*
 * Measures the ball in hand against the rim's entry and derives from it the launch speed that
 * would score, whether a throw is close enough to be given that speed, and whether the thrower
 * stands far enough away. The distances go through Pass1, which looks the entry up again once the
 * old one is gone. The owner must set the ball after construction and on each hand-out; without
 * one the distances read 0. The scene size is copied once, at construction.
 */
#include "game/shot/PlayerHoopHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/shot/BasketBall.h"

#include <cmath>
#include <limits>

namespace game {

engine::GameObject* FindPass1(const Hoop& hoop) {
    return hoop.rim ? hoop.rim->FindChild(Hoop::PASS1) : nullptr;
}

PlayerHoopHelper::PlayerHoopHelper(engine::Engine& engine, engine::Ref<engine::GameObject> pass1,
                                   engine::Ref<engine::Camera> camera,
                                   engine::Ref<engine::GameObject> tooCloseToHoopPanel)
    : pass1(pass1), camera(camera), tooCloseToHoopPanel(tooCloseToHoopPanel),
      m_sceneSize(GameStateTracker::sceneSize), engine_(engine) {}

engine::GameObject* PlayerHoopHelper::Pass1() {
    if (!pass1) {
        // The hoop was replaced (the next Adventure level): measure against the new one.
        if (auto* hoop = engine_.FindObjectOfType<Hoop>()) pass1 = FindPass1(*hoop);
    }
    // The thrower measures every frame while holding a ball, so the flag limits the warning to one
    // per loss; finding a rim re-arms it.
    if (!pass1 && !missingRimLogged_) {
        engine::Log::Warning("The thrower finds no rim entry \"pass1\" to measure against");
        missingRimLogged_ = true;
    }
    if (pass1) missingRimLogged_ = false;
    return pass1.get();
}

float PlayerHoopHelper::GetHorizontalDistanceToRim() {
    engine::GameObject* target = Pass1();
    // Returning 0 here leaves the last computed distance in the field untouched.
    if (!target || !ball) return 0.0f;
    const glm::vec3 d = target->transform().position() - ball->transform().position();
    horizontalDistanceFromRim = std::sqrt(d.x * d.x + d.z * d.z);
    return horizontalDistanceFromRim;
}

float PlayerHoopHelper::GetVerticalDistanceToRim() {
    engine::GameObject* target = Pass1();
    if (!target || !ball) return 0.0f;
    verticalDistanceFromRim = target->transform().position().y - ball->transform().position().y;
    return verticalDistanceFromRim;
}

float PlayerHoopHelper::GetThrowAngle(float throwDegreeAlpha) const {
    if (!camera) return throwDegreeAlpha;
    const glm::vec3 forward = glm::normalize(camera->transform().forward());
    // The clamp matters because rounding can push a unit vector's y just past 1, where asin gives
    // NaN. A forward.y of 0.5 is 30°, so an added 45° makes 75°.
    const float elevation = glm::degrees(std::asin(glm::clamp(forward.y, -1.0f, 1.0f)));
    return elevation + throwDegreeAlpha;
}

float PlayerHoopHelper::CalculateNecessaryVelocityForScore(float throwDegreeAlpha) {
    const float g = engine_.System<engine::PhysicsWorld>().gravity().y;
    const float theta = glm::radians(GetThrowAngle(throwDegreeAlpha));
    const float dx = GetHorizontalDistanceToRim();
    const float dy = GetVerticalDistanceToRim();
    const float c = std::cos(theta);
    // The projectile equation solved for speed squared, with g negative. At g = -9, 45°, dx = 4
    // and dy = 1 it gives -144 / -3 = 48, a speed of about 6.93. With dy = 5 the rim lies above
    // the launch line, the root is negative and the result is NaN; so is 0 / 0 without a ball or
    // rim.
    const float underRoot = g * dx * dx / (2.0f * c * (dy * c - dx * std::sin(theta)));
    return underRoot >= 0.0f ? std::sqrt(underRoot) : std::numeric_limits<float>::quiet_NaN();
}

bool PlayerHoopHelper::DecideThrowHelping(float userVelocity, float necessaryVelocity, const Hoop* hoop,
                                          const BasketBall* currentBall) {
    // A straight-up throw gives an infinite speed; it is as unreachable as a negative root.
    if (!std::isfinite(necessaryVelocity)) return false;
    if (!hoop || hoop->hoopThrowHelpFactor <= 0.0f) return false;
    // Accuracy only widens a window the hoop already grants. With help 0.2, accuracy 0.1 and a
    // necessary speed of 7, the margin is 1.05: a throw of 6 is helped, one of 5.9 is not.
    const float accuracy = currentBall ? currentBall->accuracy : 0.0f;
    return std::fabs(necessaryVelocity - userVelocity) <=
           (hoop->hoopThrowHelpFactor + accuracy) * 0.5f * necessaryVelocity;
}

bool PlayerHoopHelper::CheckAllowedHoopDistance() {
    float minimum = 0.0f;
    if (m_sceneSize == SceneSizes::Outdoor)
        minimum = MIN_DISTANCE_TO_HOOP_OUTDOOR;
    else if (m_sceneSize == SceneSizes::Floor)
        minimum = MIN_DISTANCE_TO_HOOP_FLOOR;
    else if (m_sceneSize == SceneSizes::Table)
        minimum = MIN_DISTANCE_TO_HOOP_TABLE;
    else
        return true;

    if (!Pass1()) { // nothing to stand too close to
        if (tooCloseToHoopPanel) tooCloseToHoopPanel->SetActive(false);
        return true;
    }
    // With a rim but no ball the distance is 0, which counts as too close.
    const bool allowed = GetHorizontalDistanceToRim() >= minimum;
    if (tooCloseToHoopPanel) tooCloseToHoopPanel->SetActive(!allowed);
    return allowed;
}

} // namespace game
