#pragma once
// Drives an engine's input by whole frames, with positions given in centimetres on the screen.
#include "engine/core/Engine.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"

#include <vector>

namespace testing_input {

struct TouchScript {
    engine::Engine engine;
    engine::Input& input = engine.System<engine::Input>();
    engine::Gestures& gestures = engine.System<engine::Gestures>();
    glm::vec2 origin{540.0f, 1170.0f}; // pixels, mid-screen
    float frameSeconds = 1.0f / 64.0f; // exact in binary, so elapsed times come out exact

    explicit TouchScript(float dpi = 440.0f) { engine.screen().dpi = dpi; }

    float PixelsPerCentimetre() const {
        return engine.screen().dpi > 0 ? engine::PIXELS_PER_CENTIMETRE_WITH_DENSITY
                                       : engine::PIXELS_PER_CENTIMETRE_WITHOUT_DENSITY;
    }
    glm::vec2 At(glm::vec2 cm) const { return origin + cm * PixelsPerCentimetre(); }
    void Queue(engine::TouchPhase phase, glm::vec2 cm, int finger = 0) {
        input.QueueTouch(finger, phase, At(cm));
    }
    void Frame() { engine.Step(frameSeconds); }
    /// The finger comes down at the first point, then each frame moves to the next; the last point
    /// is reached with lastPhase (Moved, Ended or Canceled).
    void Stroke(const std::vector<glm::vec2>& cm, engine::TouchPhase lastPhase = engine::TouchPhase::Moved,
                int finger = 0) {
        for (size_t i = 0; i < cm.size(); ++i) {
            const bool last = i + 1 == cm.size();
            Queue(i == 0 ? engine::TouchPhase::Began
                  : last ? lastPhase
                         : engine::TouchPhase::Moved,
                  cm[i], finger);
            Frame();
        }
    }
};

} // namespace testing_input
