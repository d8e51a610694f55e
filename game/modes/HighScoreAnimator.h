#pragma once
// The celebration of a beaten high score: an animation and a sound.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class HighScoreAnimator : public engine::Component {
public:
    /// Both on the same object, taken when the component is created unless the scene set them.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    /// Shows its object, fires the "play" trigger and plays the source's sound.
    void PlayHighScoreAnimation();
};

} // namespace game
