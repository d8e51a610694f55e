#pragma once
// A bonus pick-up: collected when the player's marker walks into its trigger volume, it applies its
// kind's effect, plays the pick-up animation and sound and goes away; uncollected, it vanishes after
// BONUS_SELF_DESTROY_TIME.
#include "engine/core/Component.h"

#include <cstdint>

namespace game {

class Self;

class BonusBehaviour : public engine::Component {
public:
    static constexpr float EXTRA_POINTS_MULTIPLIER = 3.5f;
    static constexpr float BONUS_SELF_DESTROY_TIME = 15.0f; ///< seconds

    /// The kind (BonusSpawner's ids).
    int32_t bonusID = 0;

    void Awake() override;
    /// Tints the bonus by its kind.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ApplyEffect();
    bool OwnedByThisPhone(const Self& marker) const;
    bool collected_ = false;
};

} // namespace game
