#pragma once
// A loose decoration of a hoop: it rests in place (kinematic) until a ball hits it, then falls and
// tumbles under physics.
#include "engine/core/Component.h"

namespace game {

class MovingPartsHandler : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

} // namespace game
