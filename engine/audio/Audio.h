#pragma once
// Audio model, headless: sources play named clips at a volume kept within 0..1. The front end mixes
// what is playing; with no sound device the model runs just the same.
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A named sound; length in seconds (0 for a loop of unknown length). The samples are the front end's.
struct AudioClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
};
using ClipRef = std::shared_ptr<const AudioClip>;
ClipRef MakeClip(std::string name, float length = 1.0f, bool loop = false);

class AudioSource : public Component {
public:
    ClipRef clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    /// Kept within 0..1.
    void SetVolume(float v);
    bool isPlaying() const;
    void Play();
    void Stop();
    /// Plays the clip once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(const ClipRef& clip, float volumeScale = 1.0f);

    struct OneShot {
        ClipRef clip;
        float volume;
        double startTime;
    };
    /// One-shots started on this source (the front end mixes the recent ones; tests read them).
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    double playStartTime() const { return playStart_; }

    void Awake() override;

private:
    float volume_ = 1.0f;
    bool playing_ = false;
    double playStart_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace engine
