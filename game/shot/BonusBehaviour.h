#pragma once
// A bonus pick-up: collected when the player's marker walks into its trigger volume, it applies its
// kind's effect, plays the pick-up animation and sound and goes away; uncollected, it vanishes after
// BONUS_SELF_DESTROY_TIME. In a network session the host's entity goes away through DestroyBonusEvent.
#include "engine/core/Component.h"

#include <cstdint>

namespace game {

class Self;

class BonusBehaviour : public engine::Component {
public:
    static constexpr float EXTRA_POINTS_MULTIPLIER = 3.5f;
    static constexpr float TIME_BONUS_SECONDS = 15.0f;      ///< what the time bonus adds to the clock
    static constexpr float BONUS_SELF_DESTROY_TIME = 15.0f; ///< seconds

    /// The kind (BonusSpawner's ids).
    int32_t bonusID = 0;

    /// Schedules the removal of an uncollected bonus (by its owner).
    void Awake() override;
    /// Tints the bonus by its kind.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// DestroyBonusEvent arrived: the owner (the host) removes the bonus; any other phone's copy goes
    /// with the host's entity.
    void OnDestroyBonusEvent();

private:
    void ApplyEffect();
    /// Single player at once; in a session by DestroyBonusEvent, so that every phone loses its copy.
    void RemoveBonus();
    bool OwnedByThisPhone(const engine::GameObject& object) const;
    bool collected_ = false;
};

} // namespace game
