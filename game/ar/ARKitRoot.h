#pragma once
// Marks the persistent root of the ARKit system; the AR camera is among its children.
#include "engine/core/Component.h"

namespace game {

class ARKitRoot : public engine::Component {
public:
    /// Keeps the first root: a later copy destroys its own object (MakeThisSingleton).
    void Awake() override;
};

} // namespace game
