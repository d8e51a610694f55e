#pragma once
// The helper on a hoop model (on its root or just below it) that plays the hoop's appearance when the
// next Adventure level brings a new hoop: a sound, the next-level particles, and the hoop growing
// upwards from the ground over one second.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/render/Visuals.h"

namespace game {

class HoopOrigin : public engine::Component {
public:
    /// Played with its child particle effects when the hoop appears.
    engine::Ref<engine::ParticleSystem> NextLevelParticle;

    /// Plays the sound of the source on this object and NextLevelParticle, then grows the hoop root's
    /// height from 0 to the scene size over one second.
    void startHoopWithAnimation();

private:
    engine::Task Grow();
};

} // namespace game
