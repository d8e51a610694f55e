#pragma once
// The animation player of a scoreboard row: named clips of keyed curves that move the row's anchored
// position (its box offsets, in pixels) sideways and up or down. A clip asked for while another plays
// waits for it to end; clips are made so that one begins at the pose where the one before ends. A clip
// starts as a copy, so a clip added later under the same name changes no move already asked for.
#include "engine/core/Component.h"

#include <glm/vec2.hpp>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// One key of a curve: the value (pixels) at a time (seconds from the clip's start).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

/// Linear between keys, held before the first and after the last. Keys need not be sorted; of keys at
/// one time the last given counts. 0 for a curve without keys.
float EvaluateCurve(const std::vector<Keyframe>& keys, float time);

class RowMoveAnimation : public engine::Component {
public:
    struct Clip {
        std::vector<Keyframe> x, y;
        /// The time of the last key of either curve.
        float Length() const;
    };

    void AddClip(const std::string& name, Clip clip);
    /// Plays the clip at once from its start; false for a name never added.
    bool Play(const std::string& name);
    /// Plays the clip once the one playing has ended (at once when none plays); false for an unknown name.
    bool CrossFadeQueued(const std::string& name);
    bool isPlaying() const { return playing_; }
    /// How far the row stands from its place before any move now, pixels (x right, y up).
    glm::vec2 shift() const { return shift_; }
    int clipCount() const { return int(clips_.size()); }

    void Awake() override;
    void Update() override;

private:
    const Clip* Find(const std::string& name) const;
    void Begin(Clip clip);
    void Apply(const Clip& clip, float time);

    std::vector<std::pair<std::string, Clip>> clips_;
    std::vector<Clip> queue_;
    Clip current_;
    bool playing_ = false;
    float time_ = 0.0f;
    glm::vec2 baseMin_{0.0f}, baseMax_{0.0f}; ///< the box's offsets before any move
    glm::vec2 shift_{0.0f};
};

} // namespace game
