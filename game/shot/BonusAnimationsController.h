#pragma once
// The pick-up animation and sound of each bonus kind, on the play panel.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

#include <cstdint>

namespace game {

class BonusAnimationsController : public engine::Component {
public:
    engine::Ref<engine::Animator> bonusScoreAnimator, bonusTimeAnimator, bonusComboAnimator,
        bonusSmokeAnimator;
    engine::ClipRef bonusScoreAudio, bonusTimeAudio, bonusComboAudio, bonusSmokeAudio;
    /// The source on the same object; taken when created unless the scene set one.
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    /// Fires the kind's "play" trigger and plays its sound; an unknown kind is logged.
    void PlayBonus(int32_t BonusId);
};

} // namespace game
