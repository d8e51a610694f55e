#pragma once
// A straight, quick stroke of one finger. Each finger is judged on its own, once per touch.
#include "engine/core/Signal.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Engine;
struct Touch;

/// Up is within 22.5° of straight up on the screen; the straight directions own their 22.5° borders.
enum class SwipeDirection { Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft };

struct SwipeEvent {
    SwipeDirection direction = SwipeDirection::Up;
    float velocity = 0;         ///< cm/s: straight distance ÷ seconds since the touch began
    float distanceCm = 0;       ///< straight distance from the first to the latest point
    glm::vec2 startPoint{0.0f}; ///< pixels
    glm::vec2 endPoint{0.0f};   ///< pixels
};

/// Reports a swipe as soon as, while the finger moves or when it lifts, the straight distance from the
/// first to the latest point is between minimumDistanceCm and maximumDistanceCm and the path drawn is
/// at most maximumPathRatio times that distance. Register it with Gestures::AddSwipe.
class SwipeRecognizer {
public:
    float minimumDistanceCm = 2.0f;
    float maximumDistanceCm = 10.0f;
    float maximumPathRatio = 1.1f;
    float timeLimitSeconds = 0.0f; ///< longest touch that still counts; 0: no limit
    Signal<const SwipeEvent&> recognized;

private:
    friend class Gestures;
    struct Stroke {
        int fingerId;
        glm::vec2 first, latest; // pixels
        float pathPixels;
        double beganTime;
        bool reported;
    };
    void OnTouch(const Engine& engine, const Touch& touch);
    void Judge(const Engine& engine, const Touch& touch, Stroke& stroke);

    std::vector<Stroke> strokes_;
    bool registered_ = true;
};

} // namespace engine
