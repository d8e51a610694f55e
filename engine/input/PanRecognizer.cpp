#include "engine/input/PanRecognizer.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenUnits.h"

#include <algorithm>
#include <cstdio>

namespace engine {

int PanRecognizer::RequiredTouches() const {
    return std::max(1, minimumTouches);
}

glm::vec2 PanRecognizer::Centre() const {
    glm::vec2 sum(0.0f);
    for (const Finger& f : fingers_)
        sum += f.position;
    return fingers_.empty() ? sum : sum / float(fingers_.size());
}

void PanRecognizer::OnTouch(const Engine& engine, const Touch& touch) {
    auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.fingerId == touch.fingerId; });
    if (touch.phase == TouchPhase::Began) {
        if (finger == fingers_.end())
            fingers_.push_back({touch.fingerId, touch.position});
        else
            finger->position = touch.position;
        Regroup();
        return;
    }
    // A finger that was already down when this recogniser was added is not ours.
    if (finger == fingers_.end()) return;
    finger->position = touch.position;
    // A lift may land somewhere new: that last stretch still counts; a cancel's position does not.
    if (touch.phase != TouchPhase::Canceled) Follow(engine);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        std::erase_if(fingers_, [&](const Finger& f) { return f.fingerId == touch.fingerId; });
        Regroup();
    }
}

void PanRecognizer::Follow(const Engine& engine) {
    if (int(fingers_.size()) < RequiredTouches() || !registered_) return;
    const glm::vec2 delta = Centre() - reference_;
    if (delta == glm::vec2(0.0f)) return;
    if (!panning_ && PixelsToCentimetres(engine, glm::length(delta)) + CENTIMETRE_SLACK < minimumDistanceCm)
        return;
    panning_ = true;
    reference_ = Centre();
    last_ = PanEvent{.deltaTranslationCm = glm::vec2(PixelsToCentimetres(engine, delta.x),
                                                     PixelsToCentimetres(engine, delta.y)),
                     .deltaTranslation = delta};
    changed.Emit(last_);
}

// The set of fingers changed: the centre jumps, so measure from the new centre, and end the pan when
// too few fingers are left.
void PanRecognizer::Regroup() {
    reference_ = Centre();
    if (int(fingers_.size()) >= RequiredTouches() || !panning_) return;
    panning_ = false;
    if (registered_) ended.Emit();
}

std::string PanRecognizer::Description() const {
    char text[192];
    std::snprintf(
        text, sizeof text,
        "PanRecognizer %s, %d of %d touches, minimum %.2f cm, last move (%.1f, %.1f) px (%.2f, %.2f) cm",
        panning_ ? "panning" : "waiting", int(fingers_.size()), RequiredTouches(), minimumDistanceCm,
        last_.deltaTranslation.x, last_.deltaTranslation.y, last_.deltaTranslationCm.x,
        last_.deltaTranslationCm.y);
    return text;
}

} // namespace engine
