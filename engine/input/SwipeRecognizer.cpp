#include "engine/input/SwipeRecognizer.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenUnits.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Smallest angle between two directions given in degrees.
float AngleBetween(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

SwipeDirection DirectionOf(glm::vec2 stroke) {
    static constexpr SwipeDirection CLOCKWISE[8] = {
        SwipeDirection::Up,   SwipeDirection::UpRight,  SwipeDirection::Right, SwipeDirection::DownRight,
        SwipeDirection::Down, SwipeDirection::DownLeft, SwipeDirection::Left,  SwipeDirection::UpLeft};
    // Degrees clockwise from straight up; y grows upwards on the screen.
    float angle = glm::degrees(std::atan2(stroke.x, stroke.y));
    if (angle < 0.0f) angle += 360.0f;
    for (int i = 0; i < 8; i += 2)
        if (AngleBetween(angle, 45.0f * float(i)) <= 22.5f) return CLOCKWISE[i];
    // What is left are the open diagonal sectors, one per quadrant.
    return CLOCKWISE[(int(angle / 90.0f) * 2 + 1) % 8];
}

} // namespace

void SwipeRecognizer::OnTouch(const Engine& engine, const Touch& touch) {
    auto stroke = std::find_if(strokes_.begin(), strokes_.end(),
                               [&](const Stroke& s) { return s.fingerId == touch.fingerId; });
    switch (touch.phase) {
    case TouchPhase::Began:
        if (stroke != strokes_.end()) strokes_.erase(stroke);
        strokes_.push_back({touch.fingerId, touch.position, touch.position, 0.0f, touch.time, false});
        return;
    case TouchPhase::Stationary:
        return;
    case TouchPhase::Canceled:
        if (stroke != strokes_.end()) strokes_.erase(stroke);
        return;
    case TouchPhase::Moved:
    case TouchPhase::Ended:
        break;
    }
    // A finger that was already down when this recogniser was added is not ours.
    if (stroke == strokes_.end()) return;
    stroke->pathPixels += glm::length(touch.position - stroke->latest);
    stroke->latest = touch.position;
    if (!stroke->reported) Judge(engine, touch, *stroke);
    if (touch.phase == TouchPhase::Ended)
        std::erase_if(strokes_, [&](const Stroke& s) { return s.fingerId == touch.fingerId; });
}

void SwipeRecognizer::Judge(const Engine& engine, const Touch& touch, Stroke& stroke) {
    // Event times are frame times, so a touch that began in an earlier frame has lasted at least this
    // frame; one that began in this frame gets this frame's length instead of a zero duration.
    const double elapsed = std::max(touch.time - stroke.beganTime, double(engine.time().deltaTime));
    if (elapsed <= 0.0) return; // a zero-length frame: judged again on the next event
    if (timeLimitSeconds > 0.0f && elapsed > timeLimitSeconds) return;

    const float distanceCm = PixelsToCentimetres(engine, glm::length(stroke.latest - stroke.first));
    const float pathCm = PixelsToCentimetres(engine, stroke.pathPixels);
    if (distanceCm + CENTIMETRE_SLACK < minimumDistanceCm ||
        distanceCm - CENTIMETRE_SLACK > maximumDistanceCm)
        return;
    if (pathCm - CENTIMETRE_SLACK > maximumPathRatio * distanceCm) return;

    stroke.reported = true;
    const SwipeEvent event{.direction = DirectionOf(stroke.latest - stroke.first),
                           .velocity = float(distanceCm / elapsed),
                           .distanceCm = distanceCm,
                           .startPoint = stroke.first,
                           .endPoint = stroke.latest};
    recognized.Emit(event);
}

} // namespace engine
