#pragma once
// Gesture recognisers fed by Input's touch events. Distances in centimetres are pixels ÷ 94.49 when the
// screen reports a density and ÷ 62.99 when it reports none.
#include "engine/core/EngineSystem.h"
#include "engine/core/Signal.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Engine;
struct Touch;

enum class SwipeDirection { Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft };

/// Centimetres per pixel for the engine's screen.
float PixelsToCentimetres(const Engine& engine, float pixels);

struct SwipeEvent {
    SwipeDirection direction;
    float velocity;        ///< cm/s: straight distance ÷ seconds since the touch began
    float distanceCm;
    glm::vec2 startPoint;  ///< pixels
    glm::vec2 endPoint;
};

/// Reports a swipe as soon as, while the finger moves or when it lifts, the straight distance from the
/// first to the latest point is between minimumDistanceCm and maximumDistanceCm and the path drawn is
/// at most maximumPathRatio times that distance. One report per touch.
class SwipeRecognizer {
public:
    float minimumDistanceCm = 2.0f;
    float maximumDistanceCm = 10.0f;
    float maximumPathRatio = 1.1f;
    float timeLimitSeconds = 0.0f; ///< 0: no limit
    Signal<const SwipeEvent&> recognized;
    // implementation state is private to Gestures.cpp
    struct State;
    std::shared_ptr<State> state;
};

struct PanEvent {
    glm::vec2 deltaTranslationCm; ///< movement since the last report
    glm::vec2 deltaTranslation;   ///< pixels
};

/// Reports movement of a touch once it has moved past the threshold; ends when the finger lifts.
class PanRecognizer {
public:
    float minimumDistanceCm = 0.5f;
    int minimumTouches = 1;
    Signal<const PanEvent&> changed;
    Signal<> ended;
    struct State;
    std::shared_ptr<State> state;
};

/// The recognisers of an Engine: Engine::System<Gestures>().
class Gestures : public EngineSystem {
public:
    explicit Gestures(Engine& engine);
    ~Gestures() override;
    std::shared_ptr<SwipeRecognizer> AddSwipe();
    std::shared_ptr<PanRecognizer> AddPan();
    void Remove(const std::shared_ptr<SwipeRecognizer>& r);
    void Remove(const std::shared_ptr<PanRecognizer>& r);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
