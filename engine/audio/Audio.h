#pragma once
// Audio model, headless: sources play named clips at a volume kept within 0..1. The front end mixes
// what is playing; with no sound device the model runs just the same.
#include "engine/core/Component.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace engine {

/// A named sound; length in seconds (0 for a loop of unknown length). The samples are the front end's.
struct AudioClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
};
using ClipRef = std::shared_ptr<const AudioClip>;
/// A clip of that name and length in seconds.
ClipRef MakeClip(std::string name, float length = 1.0f, bool loop = false);

/// Plays one clip at a time, plus any number of one-shots over it. A disabled or inactive source is
/// silent: it stops, and a source that plays on awake starts again when it is enabled.
class AudioSource : public Component {
public:
    ClipRef clip;
    bool loop = false;
    bool playOnAwake = false;

    /// 0..1.
    float volume() const { return volume_; }
    /// Kept within 0..1; NaN leaves the volume unchanged.
    void SetVolume(float v);
    /// Playing the clip: started, not stopped, and not past the clip's end unless looping.
    bool isPlaying() const;
    /// Starts the clip from its beginning. Ignored (logged) without a clip or while inactive.
    void Play();
    void Stop();
    /// Plays the clip once over whatever the source plays, at volume × volumeScale. Ignored (logged)
    /// without a clip or while inactive.
    void PlayOneShot(const ClipRef& clip, float volumeScale = 1.0f);

    struct OneShot {
        ClipRef clip;
        float volume;
        double startTime; ///< game time, seconds
    };
    /// The most recent one-shots (up to MAX_RECENT_ONE_SHOTS), oldest first: the front end mixes
    /// them, tests read them.
    const std::deque<OneShot>& oneShots() const { return oneShots_; }
    /// One-shots started over the source's whole life.
    int64_t oneShotCount() const { return oneShotCount_; }
    /// Game time at which the clip last started, seconds.
    double playStartTime() const { return playStart_; }

    static constexpr size_t MAX_RECENT_ONE_SHOTS = 64;

    void OnEnable() override;
    void OnDisable() override;

private:
    float volume_ = 1.0f;
    bool playing_ = false;
    double playStart_ = 0;
    std::deque<OneShot> oneShots_;
    int64_t oneShotCount_ = 0;
};

} // namespace engine
