#include "game/shot/BonusAnimationsController.h"

#include "engine/core/Log.h"
#include "game/shot/BonusSpawner.h"

#include <string>

namespace game {

void BonusAnimationsController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void BonusAnimationsController::PlayBonus(int32_t BonusId) {
    engine::Animator* animator = nullptr;
    engine::ClipRef sound;
    switch (BonusId) {
    case BonusSpawner::POINTS_ID:
        animator = bonusScoreAnimator.get();
        sound = bonusScoreAudio;
        break;
    case BonusSpawner::TIME_ID:
        animator = bonusTimeAnimator.get();
        sound = bonusTimeAudio;
        break;
    case BonusSpawner::COMBO_ID:
        animator = bonusComboAnimator.get();
        sound = bonusComboAudio;
        break;
    case BonusSpawner::SMOKE_ID:
        animator = bonusSmokeAnimator.get();
        sound = bonusSmokeAudio;
        break;
    default:
        engine::Log::Warning("No pick-up animation for bonus kind " + std::to_string(BonusId));
        return;
    }
    if (animator) animator->SetTrigger("play");
    if (sound)
        if (auto* source = audioSource.get()) source->PlayOneShot(sound);
}

} // namespace game
