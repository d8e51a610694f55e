#pragma once
// Counts play time into the progress store in steps of 10 s of game time: the total always, and the
// count toward the rating prompt until the prompt has been settled for good. Persistent: the first one
// survives scene changes, later copies destroy themselves.
#include "engine/core/Component.h"

namespace game {

class PlayTimeHandler : public engine::Component {
public:
    /// Seconds of game time per counting step.
    static constexpr int STEP_SECONDS = 10;

    void Awake() override;
    void Start() override;

private:
    engine::Task AddSeconds();
};

} // namespace game
