#pragma once
// Switches its own object off a few seconds after each activation of it.
#include "engine/core/Component.h"

#include <cstdint>

namespace game {

class DelayedObjectDeactivatorInSeconds : public engine::Component {
public:
    int32_t delayTimeToDeactivate = 0; ///< whole seconds of game time

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task DeactivateAfterDelay();
    engine::TaskId wait_ = 0;
};

} // namespace game
