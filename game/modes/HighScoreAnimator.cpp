#include "game/modes/HighScoreAnimator.h"

namespace game {

void HighScoreAnimator::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void HighScoreAnimator::PlayHighScoreAnimation() {
    // The note rests hidden; shown, it hides itself after a while (a delayed deactivator on it).
    gameObject().SetActive(true);
    if (auto* a = animator.get()) a->SetTrigger("play");
    if (auto* source = audioSource.get()) source->Play();
}

} // namespace game
