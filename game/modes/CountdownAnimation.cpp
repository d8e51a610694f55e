#include "game/modes/CountdownAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace game {

void CountdownAnimation::OnEnable() {
    behaviour.countdowntime = CountdownAnimatorBehaviour::COUNTDOWN_START;
    StartTask(Run());
}

engine::Task CountdownAnimation::Run() {
    // The last step's exit switches the panel off, which ends this task at its next wait.
    while (gameObject().activeInHierarchy()) {
        if (auto* animator = GetComponent<engine::Animator>()) animator->Play(STATE_NAME);
        behaviour.OnStateEnter(engine());
        co_await engine::WaitSeconds{stateSeconds};
        behaviour.OnStateExit(engine());
    }
}

} // namespace game
