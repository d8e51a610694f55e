#include "game/ui/DelayedObjectDeactivatorInSeconds.h"

#include "engine/core/GameObject.h"

namespace game {

void DelayedObjectDeactivatorInSeconds::OnEnable() {
    wait_ = StartTask(DeactivateAfterDelay());
}

// The wait belongs to this activation: the next activation starts afresh.
void DelayedObjectDeactivatorInSeconds::OnDisable() {
    StopTask(wait_);
}

engine::Task DelayedObjectDeactivatorInSeconds::DeactivateAfterDelay() {
    co_await engine::WaitSeconds{double(delayTimeToDeactivate)};
    gameObject().SetActive(false);
}

} // namespace game
