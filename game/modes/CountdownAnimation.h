#pragma once
// The countdown panel's animation: while the panel is shown it passes through its one state again and
// again, stateSeconds a pass, and tells the countdown's behaviour when each pass begins and ends. The
// front end sees each pass as the state "CountDown" on the panel's Animator.
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/modes/CountdownAnimatorBehaviour.h"

namespace game {

class CountdownAnimation : public engine::Component {
public:
    /// The state the Animator records at every pass.
    static constexpr const char* STATE_NAME = "CountDown";

    /// Length of one step, seconds.
    float stateSeconds = 1.0f;
    CountdownAnimatorBehaviour behaviour;

    /// Every showing of the panel is a whole run from "3": a run cut off halfway (the panel hidden by
    /// someone else) must not leave the next one starting at a later step.
    void OnEnable() override;

private:
    engine::Task Run();
};

} // namespace game
