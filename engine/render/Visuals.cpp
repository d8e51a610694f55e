/*
 * Tracks whether a particle effect is playing by comparing the engine's game time with the last
 * start; no per-frame update is needed, so playing_ stays set after a play runs out.
 */
#include "engine/render/Visuals.h"

#include "engine/core/Engine.h"

namespace engine {

void ParticleSystem::Play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    ++playCount_;
    lastPlay_ = engine().time().time;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    return loop || engine().time().time - lastPlay_ < duration;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
}

} // namespace engine
