/*
 * Plays the celebration by firing an animator trigger and starting a sound; either half is skipped
 * when its component is absent.
 */
#include "game/modes/HighScoreAnimator.h"

namespace game {

void HighScoreAnimator::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void HighScoreAnimator::PlayHighScoreAnimation() {
    if (auto* a = animator.get()) a->SetTrigger("play");
    if (auto* source = audioSource.get()) source->Play();
}

} // namespace game
