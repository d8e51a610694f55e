#pragma once
// Keeps a trail's particle density right for the scene's scale: the emission rate per metre is set
// for a full-size scene, and a smaller scene moves fewer metres.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Visuals.h"

namespace game {

class ParticleRateOverDistanceRegulator : public engine::Component {
public:
    void Awake() override;
    /// Divides the emitter's rate over distance by GameStateTracker::sceneSize, once.
    void Start() override;

private:
    engine::Ref<engine::ParticleSystem> particles_;
};

} // namespace game
