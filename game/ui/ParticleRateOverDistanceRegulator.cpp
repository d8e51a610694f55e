/*
 * Divides the particle system's emission rate over distance by the scene size at start. At a scene
 * size of 0.5 a rate of 10 becomes 20, so a path half as long emits as many particles.
 */
#include "game/ui/ParticleRateOverDistanceRegulator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"

#include <string>

namespace game {

void ParticleRateOverDistanceRegulator::Awake() {
    particles_ = GetComponent<engine::ParticleSystem>();
}

void ParticleRateOverDistanceRegulator::Start() {
    engine::ParticleSystem* particles = particles_.get();
    if (!particles) {
        engine::Log::Warning("Particle rate regulator on '" + name() + "' has no particle system");
        return;
    }
    const float sceneSize = GameStateTracker::sceneSize;
    // Written as a negation so that NaN is refused too; sceneSize <= 0 would let it through.
    if (!(sceneSize > 0)) {
        engine::Log::Warning("Particle rate on '" + name() + "' left as it is: scene size " +
                             std::to_string(sceneSize) + " is not positive");
        return;
    }
    particles->rateOverDistance /= sceneSize;
}

} // namespace game
