#pragma once
// A bonus pick-up: collected when the player's marker walks into its trigger volume, it applies its
// kind's effect, plays the pick-up animation and sound and goes away; uncollected, it vanishes after
// BONUS_SELF_DESTROY_TIME. In a network session the bonus is the host's entity and the host decides who
// collects it, once: the first marker to enter it on the host's phone. The host's own marker collects at
// once; another player's hears it through DestroyBonusEvent on that marker and collects on its own
// phone. The entity goes away through DestroyBonusEvent on the bonus.
#include "engine/core/Engine.h"
#include "game/multiplayer/NetworkListeners.h"

#include <cstdint>

namespace game {

class Self;

class BonusBehaviour : public EntityEventListener {
public:
    static constexpr float EXTRA_POINTS_MULTIPLIER = 3.5f;
    static constexpr float TIME_BONUS_SECONDS = 15.0f;      ///< what the time bonus adds to the clock
    static constexpr float BONUS_SELF_DESTROY_TIME = 15.0f; ///< seconds

    /// The kind (BonusSpawner's ids); in a session it follows BonusState.id.
    int32_t bonusID = 0;

    /// Applies the kind's effect on this phone and plays its pick-up animation and sound.
    static void Collect(engine::Engine& engine, int32_t bonusID);
    /// The host's choice of kind; on the host's entity it goes to every phone's copy.
    void SetKind(int32_t kind);

    /// Schedules the removal of an uncollected bonus (by its owner).
    void Awake() override;
    /// Tints the bonus by its kind.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Every phone scales its copy to the scene size and follows the host's kind.
    void OnAttached(platform::net::NetworkEntity& entity) override;
    void OnDetached(platform::net::NetworkEntity& entity) override;
    /// The owner (the host) removes the bonus; any other phone's copy goes with the host's entity.
    void OnEvent(const DestroyBonusEvent& event) override;

private:
    void ShowKind();
    /// The BonusState.id callback.
    void KindChanged();
    /// Single player at once; in a session by DestroyBonusEvent, so that every phone loses its copy.
    void RemoveBonus();
    bool collected_ = false;
    platform::net::NetworkEntity* entity_ = nullptr;
};

} // namespace game
