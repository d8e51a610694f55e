/*
 * Moves a box by sampling two keyed curves each frame and adding the result to the offsets stored
 * in Awake, which must therefore run before the first Apply. Play drops whatever is queued and
 * begins at once, while CrossFadeQueued appends a copy that Update begins when the current clip
 * has run its length. The queue holds clips only while one is playing.
 */
#include "game/multiplayer/RowMoveAnimation.h"

#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"

#include <algorithm>

namespace game {

float EvaluateCurve(const std::vector<Keyframe>& keys, float time) {
    if (keys.empty()) return 0.0f;
    std::vector<Keyframe> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Of keys at one time the last one given stands.
    std::vector<Keyframe> curve;
    for (const Keyframe& k : sorted) {
        // The stable sort keeps keys of equal time in the order given, so overwriting leaves the
        // last. Neighbours then differ in time, and the division below never has a zero divisor.
        if (!curve.empty() && curve.back().time == k.time)
            curve.back() = k;
        else
            curve.push_back(k);
    }
    if (time <= curve.front().time) return curve.front().value;
    for (size_t i = 1; i < curve.size(); ++i)
        if (time < curve[i].time) {
            const Keyframe& a = curve[i - 1];
            const Keyframe& b = curve[i];
            // Keys (0 s, 0) and (2 s, 100) at 0.5 s give 0 + 100 * 0.5 / 2 = 25.
            return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
        }
    return curve.back().value;
}

float RowMoveAnimation::Clip::Length() const {
    float length = 0.0f;
    for (const auto* keys : {&x, &y})
        for (const Keyframe& k : *keys)
            length = std::max(length, k.time);
    return length;
}

void RowMoveAnimation::Awake() {
    if (auto* box = GetComponent<engine::RectBox>()) {
        baseMin_ = box->offsetMin;
        baseMax_ = box->offsetMax;
    }
}

void RowMoveAnimation::AddClip(const std::string& name, Clip clip) {
    for (auto& [known, stored] : clips_)
        if (known == name) {
            stored = std::move(clip);
            return;
        }
    clips_.emplace_back(name, std::move(clip));
}

const RowMoveAnimation::Clip* RowMoveAnimation::Find(const std::string& name) const {
    for (const auto& [known, stored] : clips_)
        if (known == name) return &stored;
    return nullptr;
}

bool RowMoveAnimation::Play(const std::string& name) {
    const Clip* clip = Find(name);
    if (!clip) return false;
    queue_.clear();
    Begin(*clip);
    return true;
}

bool RowMoveAnimation::CrossFadeQueued(const std::string& name) {
    const Clip* clip = Find(name);
    if (!clip) return false;
    if (!playing_) return Play(name);
    queue_.push_back(*clip);
    return true;
}

void RowMoveAnimation::Begin(Clip clip) {
    current_ = std::move(clip);
    playing_ = true;
    time_ = 0.0f;
    // Puts the row at the clip's first pose now instead of at the next Update.
    Apply(current_, 0.0f);
}

void RowMoveAnimation::Update() {
    if (!playing_) return;
    time_ += engine().time().deltaTime;
    Apply(current_, time_);
    // A step past the end has already been held at the last keys' values, so the row rests exactly
    // there. The overshoot is not carried into the next clip.
    if (time_ < current_.Length()) return;
    playing_ = false;
    if (queue_.empty()) return;
    Clip next = std::move(queue_.front());
    queue_.erase(queue_.begin());
    Begin(std::move(next));
}

void RowMoveAnimation::Apply(const Clip& clip, float time) {
    auto* box = GetComponent<engine::RectBox>();
    if (!box) return;
    shift_ = {EvaluateCurve(clip.x, time), EvaluateCurve(clip.y, time)};
    // Both corners move by the same shift from the stored base, so the box keeps its size and no
    // rounding error builds up.
    box->offsetMin = baseMin_ + shift_;
    box->offsetMax = baseMax_ + shift_;
}

} // namespace game
