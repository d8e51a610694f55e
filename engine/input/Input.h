#pragma once
// Touch and key input of one Engine: Engine::System<Input>(). The front end (desktop window, a
// script, a test or a bot) queues raw events; at the start of each frame they become this frame's
// touches and key presses, stamped with the frame's game time. Screen positions are pixels with the
// origin at the bottom left.
#include "engine/core/EngineSystem.h"
#include "engine/core/Signal.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f}; ///< pixels
    /// Pixels since the previous frame (in touchEvent: since the finger's last event).
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    double time = 0; ///< game time of the event, seconds
};

/// Escape on the desktop and the back button on a phone are both Back.
enum class Key { Back, Enter, Space, Up, Down, Left, Right, W, A, S, D, Q, E, F3, F11 };

class Input : public EngineSystem {
public:
    explicit Input(Engine& engine);

    // --- feeding (front end) ---
    /// A non-finite position, or a move or end of a finger that is not down, is logged and dropped.
    void QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void QueueKeyDown(Key key);
    void QueueKeyUp(Key key);

    // --- reading (game) ---
    /// One entry per finger on the screen this frame, in the order the fingers came down. A touch
    /// that began this frame shows Began (Ended when it also lifted); a finger without events shows
    /// Stationary.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    bool GetKeyDown(Key key) const; ///< pressed this frame
    bool GetKey(Key key) const; ///< held (a key pressed and released within one frame counts for that frame)
    /// Every touch event of this frame, in arrival order (a touch that begins and ends within one
    /// frame shows up twice here, once in touches()).
    Signal<const Touch&> touchEvent;

    void BeginFrame() override;
    void EndFrame() override;

private:
    struct Pending {
        int fingerId;
        TouchPhase phase;
        glm::vec2 position;
    };
    void ApplyTouch(const Pending& event, double now);
    void ApplyKey(Key key, bool down);
    Touch* ActiveTouch(int fingerId);

    Engine& engine_;
    std::vector<Pending> pendingTouches_;
    std::vector<std::pair<Key, bool>> pendingKeys_;
    std::vector<Touch> touches_;
    std::vector<Key> down_, held_, releasedAtEndOfFrame_;
};

} // namespace engine
