#pragma once
// The thrower's geometry against the hoop: distances from the ball in hand to the rim's entry volume,
// the launch elevation, the drag-free launch speed that carries the ball through the rim, the throw
// assistance window and the too-close check.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {
class Engine;
}

namespace game {

class BasketBall;
class Hoop;

class PlayerHoopHelper {
public:
    static constexpr float MIN_DISTANCE_TO_HOOP_TABLE = 0.3f;    ///< world units
    static constexpr float MIN_DISTANCE_TO_HOOP_FLOOR = 1.0f;    ///< world units
    static constexpr float MIN_DISTANCE_TO_HOOP_OUTDOOR = 1.85f; ///< world units

    /// Takes the scene size from GameStateTracker.
    PlayerHoopHelper(engine::Engine& engine, engine::Ref<engine::GameObject> pass1,
                     engine::Ref<engine::Camera> camera, engine::Ref<engine::GameObject> tooCloseToHoopPanel);

    engine::Ref<BasketBall> ball;          ///< the ball in hand
    engine::Ref<engine::GameObject> pass1; ///< the rim's upper trigger volume
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> tooCloseToHoopPanel;
    float horizontalDistanceFromRim = 0.0f; ///< world units, last computed
    float verticalDistanceFromRim = 0.0f;   ///< world units, last computed
    float m_sceneSize;

    /// Distance in the horizontal plane from the ball in hand to "pass1" (found again on the scene's
    /// hoop when the old one is gone); 0 without a ball or a rim.
    float GetHorizontalDistanceToRim();
    /// Height of "pass1" above the ball in hand; 0 without a ball or a rim.
    float GetVerticalDistanceToRim();
    /// Degrees: the camera's elevation (negative when it looks down) plus throwDegreeAlpha.
    float GetThrowAngle(float throwDegreeAlpha) const;
    /// The launch speed (world units per second) of a drag-free projectile at the throw angle that
    /// passes through "pass1"; not a number when that elevation cannot reach it.
    float CalculateNecessaryVelocityForScore(float throwDegreeAlpha);
    /// True when the player's speed lies within the assistance window around the necessary one:
    /// |n - u| <= (hoop help factor + ball accuracy) / 2 * n. False for an unreachable n and on a hoop
    /// whose help factor is 0 or less.
    static bool DecideThrowHelping(float userVelocity, float necessaryVelocity, const Hoop* hoop,
                                   const BasketBall* currentBall);
    /// Shows the too-close panel and answers false inside the scene size's minimum distance; otherwise
    /// hides it and answers true. Any other scene size is always allowed and leaves the panel alone.
    bool CheckAllowedHoopDistance();

private:
    engine::GameObject* Pass1();
    engine::Engine& engine_;
    bool missingRimLogged_ = false;
};

/// The rim's "pass1" volume of the hoop, or null.
engine::GameObject* FindPass1(const Hoop& hoop);

} // namespace game
