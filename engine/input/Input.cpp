/*
 * Turns queued raw events into per-frame touch and key state. The Queue methods merely store;
 * BeginFrame resets the previous frame's state, applies keys before touches so that touchEvent
 * listeners see current keys, and emits an event for each accepted touch. EndFrame must run before
 * the next BeginFrame: it drops ended touches and pending key releases, which would otherwise
 * carry on as still down.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

bool IsEnded(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

bool Contains(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Canceled:
        return "canceled";
    }
    return "unknown";
}

} // namespace

Input::Input(Engine& engine) : engine_(engine) {}

void Input::QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    pendingTouches_.push_back({fingerId, phase, position});
}

void Input::QueueKeyDown(Key key) {
    pendingKeys_.emplace_back(key, true);
}

void Input::QueueKeyUp(Key key) {
    pendingKeys_.emplace_back(key, false);
}

bool Input::GetKeyDown(Key key) const {
    return Contains(down_, key);
}

bool Input::GetKey(Key key) const {
    return Contains(held_, key);
}

Touch* Input::ActiveTouch(int fingerId) {
    // Ended entries are skipped because they stay listed until EndFrame; a finger that lifts and
    // lands again in one frame gets a second entry.
    for (Touch& t : touches_)
        if (t.fingerId == fingerId && !IsEnded(t.phase)) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    const double now = engine_.time().time;
    down_.clear();
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        t.time = now;
    }
    // Swapped out first: a listener of touchEvent may queue events for the next frame.
    std::vector<std::pair<Key, bool>> keys;
    keys.swap(pendingKeys_);
    for (auto [key, down] : keys)
        ApplyKey(key, down);
    std::vector<Pending> events;
    events.swap(pendingTouches_);
    for (const Pending& e : events)
        ApplyTouch(e, now);
}

void Input::ApplyKey(Key key, bool down) {
    if (down) {
        // Key repeat from the front end is not a new press.
        if (Contains(held_, key)) {
            // Down, up, down within one frame: the second press cancels the pending release, so
            // the key stays held after EndFrame.
            std::erase(releasedAtEndOfFrame_, key);
            return;
        }
        held_.push_back(key);
        down_.push_back(key);
    } else if (Contains(down_, key)) {
        // Pressed and released within one frame: held for this frame so a held-key check sees it.
        if (!Contains(releasedAtEndOfFrame_, key)) releasedAtEndOfFrame_.push_back(key);
    } else {
        // Held since an earlier frame, the key is let go at once; a release of a key that is not
        // held changes nothing.
        std::erase(held_, key);
    }
}

void Input::ApplyTouch(const Pending& e, double now) {
    // A NaN stored here would spread into later deltas, which are differences from the stored
    // position.
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) {
        Log::Warning("Input: touch " + std::to_string(e.fingerId) + " " + PhaseName(e.phase) +
                     " with a non-finite position dropped");
        return;
    }
    Touch* touch = ActiveTouch(e.fingerId);
    if (e.phase == TouchPhase::Began) {
        if (touch) {
            // The front end lost this finger's lift; end the old touch so recognisers start afresh.
            Log::Warning("Input: touch " + std::to_string(e.fingerId) +
                         " began again while down; old touch canceled");
            // Set on the stored touch before emitting, so ActiveTouch no longer finds it and
            // EndFrame removes it; the copy lets the event report no movement while the stored
            // delta stays intact.
            touch->phase = TouchPhase::Canceled;
            Touch canceled = *touch;
            canceled.deltaPosition = glm::vec2(0.0f);
            touchEvent.Emit(canceled);
        }
        Touch began{.fingerId = e.fingerId, .position = e.position, .phase = TouchPhase::Began, .time = now};
        touches_.push_back(began);
        touchEvent.Emit(began);
        return;
    }
    if (!touch) {
        Log::Warning("Input: touch " + std::to_string(e.fingerId) + " " + PhaseName(e.phase) +
                     " for a finger that is not down dropped");
        return;
    }
    Touch event = *touch;
    // Relative to the finger's last event, while the stored touch sums up the frame: x going 100,
    // 110, 125 emits 10 and 15 and leaves 25.
    event.deltaPosition = e.position - touch->position;
    event.position = e.position;
    event.phase = e.phase;
    event.time = now;

    touch->deltaPosition += event.deltaPosition;
    touch->position = e.position;
    touch->time = now;
    // Began stays visible for the whole frame unless the touch also ends in it.
    if (IsEnded(e.phase))
        touch->phase = e.phase;
    else if (e.phase == TouchPhase::Moved && touch->phase != TouchPhase::Began)
        touch->phase = TouchPhase::Moved;
    // Emitted last and from a copy, so listeners find touches() already updated.
    touchEvent.Emit(event);
}

void Input::EndFrame() {
    // Ended touches were kept this far so that the game could read them for one frame.
    std::erase_if(touches_, [](const Touch& t) { return IsEnded(t.phase); });
    for (Key key : releasedAtEndOfFrame_)
        std::erase(held_, key);
    releasedAtEndOfFrame_.clear();
}

} // namespace engine
