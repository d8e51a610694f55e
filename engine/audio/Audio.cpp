/*
 * Keeps the state of a sound source by game time and produces no sound. Play stores a start time,
 * and whether the clip still plays is worked out from it on each question, so nothing needs an
 * update per frame. One-shots go into a separate list that Stop and disabling leave alone.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

ClipRef MakeClip(std::string name, float length, bool loop) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), length, loop});
}

void AudioSource::SetVolume(float v) {
    if (std::isnan(v)) return;
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    // A clip without a positive length has no known end, so it plays until stopped.
    if (loop || clip->loop || clip->length <= 0) return true;
    return engine().time().time - playStart_ < clip->length;
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("Audio source '" + name() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio source '" + name() + "' can't play while it is inactive");
        return;
    }
    playing_ = true;
    playStart_ = engine().time().time;
}

void AudioSource::Stop() {
    playing_ = false;
}

void AudioSource::PlayOneShot(const ClipRef& shot, float volumeScale) {
    if (!shot) {
        Log::Warning("Audio source '" + name() + "' was given no clip to play once");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio source '" + name() + "' can't play '" + shot->name + "' while it is inactive");
        return;
    }
    const float scale = std::isnan(volumeScale) ? 1.0f : std::max(volumeScale, 0.0f);
    // The product is clamped again, as a scale above 1 is allowed: 0.5 × 3 is stored as 1.
    oneShots_.push_back({shot, std::clamp(volume_ * scale, 0.0f, 1.0f), engine().time().time});
    // Sounds this old have long been mixed; keep only the recent ones so a long session stays small.
    if (oneShots_.size() > MAX_RECENT_ONE_SHOTS) oneShots_.pop_front();
    ++oneShotCount_;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    playing_ = false;
}

} // namespace engine
