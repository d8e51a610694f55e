#pragma once
// The left mouse button as one finger: every press, move and release goes to the engine's touches
// (so gestures see it), and to the interface widget under the press: a button clicks when released
// over it, a slider follows the pointer and is released, a snapping list scrolls, an event trigger
// gets its pointer events. Screen pixels, origin bottom left.
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

#include <glm/glm.hpp>

namespace engine {

class Engine;
class GameObject;

class PointerRouter {
public:
    /// Pointer travel in pixels that makes a press a drag for event triggers.
    static constexpr float DRAG_THRESHOLD = 10.0f;

    explicit PointerRouter(engine::Engine& engine) : engine_(engine) {}

    /// Began, Moved or Ended at a screen point; other phases are ignored.
    void Pointer(engine::TouchPhase phase, glm::vec2 screenPoint);
    bool down() const { return down_; }
    /// The widget the pointer is held on, while it is held; null otherwise.
    const engine::GameObject* pressed() const { return down_ ? target_.get() : nullptr; }
    /// Lets go where the pointer is (focus lost in the middle of a drag).
    void Cancel();

private:
    void Press(glm::vec2 point);
    void Drag(glm::vec2 point);
    void Release(glm::vec2 point);
    void SetSliderFrom(glm::vec2 point);

    engine::Engine& engine_;
    bool down_ = false;
    glm::vec2 pressPoint_{0.0f}, lastPoint_{0.0f};
    bool dragging_ = false;
    engine::Ref<engine::GameObject> target_;
};

} // namespace engine
