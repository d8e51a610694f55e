/*
 * Links a component to its owner object and, through it, to the engine. Tasks and delayed calls
 * are kept by the engine's task list under the component's id, which is how all of one component's
 * can be ended together. Both kinds are refused once destruction has begun.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}
const std::string& Component::name() const {
    return owner_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object, or before Awake, only the flag changes and no hook is called.
    if (!owner_->activeInHierarchy() || !awoken_) return;
    Engine::ReleaseScope scope(engine());
    if (enabled)
        engine().ActivateComponent(*this);
    else
        engine().DisableComponent(*this, false);
}

TaskId Component::StartTask(Task task) {
    // A destroyed component's tasks were already stopped; one started now would outlive it.
    if (destroying_) {
        Log::Warning("Task not started: its component on '" + owner_->name() + "' is destroyed");
        return 0;
    }
    if (!owner_->activeInHierarchy()) {
        Log::Warning("Task not started: object '" + owner_->name() + "' is inactive");
        return 0;
    }
    Engine::ReleaseScope scope(engine());
    auto& t = engine().time();
    // Takes the task over and passes the current time and frame as its starting point.
    return engine().tasks().Start(id_, std::move(task), t.time, t.frameCount);
}

void Component::StopTask(TaskId id) {
    engine().tasks().Stop(id);
}
void Component::StopAllTasks() {
    engine().tasks().StopAll(id_, false);
}

TaskId Component::Invoke(std::function<void()> fn, double delaySeconds) {
    if (destroying_) {
        Log::Warning("Call not scheduled: its component on '" + owner_->name() + "' is destroyed");
        return 0;
    }
    auto& t = engine().time();
    return engine().tasks().Invoke(id_, std::move(fn), delaySeconds, t.time, t.frameCount);
}

void Component::CancelInvoke(TaskId id) {
    // Delayed calls and tasks get their ids from the same list, so one Stop serves both.
    engine().tasks().Stop(id);
}
void Component::CancelAllInvokes() {
    engine().tasks().CancelInvokes(id_);
}

} // namespace engine
