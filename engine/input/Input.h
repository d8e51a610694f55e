#pragma once
// Touch and key input of one Engine: Engine::System<Input>(). The front end (desktop window, a
// script, a test or a bot) queues raw events; at the start of each frame they become this frame's
// touches and key presses. Screen positions are pixels with the origin at the bottom left.
#include "engine/core/EngineSystem.h"
#include "engine/core/Signal.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};      ///< pixels
    glm::vec2 deltaPosition{0.0f}; ///< since the previous frame
    TouchPhase phase = TouchPhase::Began;
    double time = 0;               ///< game time of the event
};

enum class Key { Back, Enter, Space, Up, Down, Left, Right, W, A, S, D, Q, E, F3, F11 };

class Input : public EngineSystem {
public:
    explicit Input(Engine& engine);

    // --- feeding (front end) ---
    void QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void QueueKeyDown(Key key);
    void QueueKeyUp(Key key);

    // --- reading (game) ---
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    bool GetKeyDown(Key key) const; ///< pressed this frame
    bool GetKey(Key key) const;     ///< held
    /// Every touch event of this frame, in arrival order (a touch that begins and ends within one
    /// frame shows up twice here, once in touches()).
    Signal<const Touch&> touchEvent;

    void BeginFrame() override;
    void EndFrame() override;

private:
    Engine& engine_;
    struct Pending {
        int fingerId;
        TouchPhase phase;
        glm::vec2 position;
    };
    std::vector<Pending> pendingTouches_;
    std::vector<std::pair<Key, bool>> pendingKeys_;
    std::vector<Touch> touches_;
    std::vector<Key> down_, held_;
};

} // namespace engine
