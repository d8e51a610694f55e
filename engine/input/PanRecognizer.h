#pragma once
// A drag: once the fingers' centre has moved minimumDistanceCm from where they came down, every later
// movement is reported until too few fingers remain on the screen.
#include "engine/core/Signal.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class Engine;
struct Touch;

struct PanEvent {
    glm::vec2 deltaTranslationCm{0.0f}; ///< movement since the last report (the first: since touch-down)
    glm::vec2 deltaTranslation{0.0f};   ///< the same in pixels
};

/// Register it with Gestures::AddPan.
class PanRecognizer {
public:
    float minimumDistanceCm = 0.5f;
    int minimumTouches = 1; ///< fingers that must be down; their centre is what moves
    Signal<const PanEvent&> changed;
    /// The fingers lifted after at least one report.
    Signal<> ended;

    /// One line for logs: state, fingers, threshold and the last movement.
    std::string Description() const;

private:
    friend class Gestures;
    struct Finger {
        int fingerId;
        glm::vec2 position; // pixels
    };
    void OnTouch(const Engine& engine, const Touch& touch);
    void Follow(const Engine& engine);
    void Regroup();
    glm::vec2 Centre() const;
    int RequiredTouches() const;

    std::vector<Finger> fingers_;
    glm::vec2 reference_{0.0f}; // centre at touch-down, then at the last report
    bool panning_ = false;
    PanEvent last_;
    bool registered_ = true;
};

} // namespace engine
