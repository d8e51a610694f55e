/*
 * Maps a bonus id to its animator and sound and plays both. The mapping is a table of member
 * pointers, so one constant table serves every instance and is resolved against the current object
 * at each call.
 */
#include "game/shot/BonusAnimationsController.h"

#include "engine/core/Log.h"
#include "game/shot/BonusSpawner.h"

#include <iterator>
#include <string>

namespace game {

void BonusAnimationsController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void BonusAnimationsController::PlayBonus(int32_t BonusId) {
    using C = BonusAnimationsController;
    struct Kind {
        engine::Ref<engine::Animator> C::*animator;
        engine::ClipRef C::*sound;
    };
    // By bonus id: points, time, combo, smoke.
    static constexpr Kind KINDS[] = {{&C::bonusScoreAnimator, &C::bonusScoreAudio},
                                     {&C::bonusTimeAnimator, &C::bonusTimeAudio},
                                     {&C::bonusComboAnimator, &C::bonusComboAudio},
                                     {&C::bonusSmokeAnimator, &C::bonusSmokeAudio}};
    // The id is used directly as the row index, so the rows must follow the id order; this stops
    // the build when a kind is added after smoke without a row.
    static_assert(std::size(KINDS) == BonusSpawner::SMOKE_ID + 1);
    if (BonusId < 0 || BonusId >= int32_t(std::size(KINDS))) {
        engine::Log::Warning("No pick-up animation for bonus kind " + std::to_string(BonusId));
        return;
    }
    const Kind& kind = KINDS[BonusId];
    // Animator and sound are checked separately, so a kind with only one of them set still plays
    // that one.
    if (auto* animator = (this->*kind.animator).get()) animator->SetTrigger("play");
    if (const engine::ClipRef& sound = this->*kind.sound)
        if (auto* source = audioSource.get()) source->PlayOneShot(sound);
}

} // namespace game
