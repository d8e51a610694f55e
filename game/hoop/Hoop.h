#pragma once
// The play values of a hoop model and the names of its parts, and what the hoop does when it starts.
// The parts are found by these exact names; "pass1" is a child of the rim and lies above "pass2".
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Visuals.h"
#include "game/services/LevelCompleteCustomEvents.h"

#include <string_view>

namespace game {

class Hoop : public engine::Component {
public:
    static constexpr std::string_view PASS1 = "pass1";         ///< upper trigger volume inside the rim
    static constexpr std::string_view PASS2 = "pass2";         ///< lower trigger volume inside the rim
    static constexpr std::string_view FLOOR = "floor";         ///< the ground of the hoop model
    static constexpr std::string_view BACKBOARD = "backboard"; ///< the backboard
    static constexpr std::string_view RIM = "rim";             ///< the hinged rim
    static constexpr std::string_view MAST = "mast";           ///< the post

    engine::Ref<engine::GameObject> rim;       ///< carries a hinge with a spring, on some hoops an animation
    engine::Ref<engine::GameObject> flag;      ///< the cloth flag; empty on hoops without one
    engine::Ref<engine::GameObject> backBoard; ///< the backboard with its collider
    engine::Ref<engine::ParticleSystem> standart_Score_particle_Effect;
    float hoopThrowHelpFactor = 0.0f; ///< width of the throw assistance window; 0 switches it off
    float backboardBouncing = 0.0f;   ///< bounciness of the backboard's collider
    float windForce = 0.0f;           ///< strength of the wind at this hoop, >= 0; 0 means no wind
    float hoopScoreUnit = 1.0f;       ///< points factor of a basket on this hoop
    /// Analytics event sent when the level on this hoop is completed.
    LevelCompleteCustomEvents levelCompleteCustomEvent =
        LevelCompleteCustomEvents::LEVEL_CLASSIC_JUNIOR_COMPLETED;

    /// Scales the rim's spring stiffness by the scene size, sets the backboard's bounciness and, in
    /// single player, creates the scene's wind generator.
    void Start() override;
    /// Switches the rim off and on, so that its joint starts again from the hoop's current pose.
    void RefreshRim();
    /// Switches the flag off and on (when there is one), so that its cloth starts from the current pose.
    void RefreshFlag();
    /// Hands over to the appearance animation of the hoop's origin (HoopOrigin).
    void startHoopWithAnimation();
};

} // namespace game
