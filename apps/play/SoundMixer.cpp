#include "apps/play/SoundMixer.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace dribbix::play {

SoundMixer::Voice* SoundMixer::MainVoice(engine::ObjectId source) {
    for (Voice& v : voices_)
        if (v.main && v.source == source) return &v;
    return nullptr;
}

void SoundMixer::Sync(const engine::Engine& engine) {
    for (auto& [id, seen] : seen_)
        seen.alive = false;

    for (engine::AudioSource* source : engine.FindObjectsOfType<engine::AudioSource>(true)) {
        const engine::ObjectId id = source->id();
        const bool known = seen_.contains(id);
        SourceSeen& seen = seen_[id];
        seen.alive = true;

        // The clip: a new play (or a new clip) restarts it from the top; a stop ends it.
        Voice* voice = MainVoice(id);
        if (source->isPlaying() && source->clip) {
            const bool restarted =
                source->playStartTime() != seen.playStart || source->clip.get() != seen.clip;
            if (!voice || restarted) {
                if (!voice) voice = &voices_.emplace_back();
                *voice = Voice{.source = id, .main = true, .samples = synth_.SamplesFor(*source->clip)};
            }
            voice->loop = source->loop || source->clip->loop || source->clip->length <= 0;
            voice->volume = source->volume();
            seen.playStart = source->playStartTime();
            seen.clip = source->clip.get();
        } else if (voice) {
            std::erase_if(voices_, [&](const Voice& v) { return v.main && v.source == id; });
            seen.clip = nullptr;
        }

        // One-shots started since the last sync; a source first seen now only contributes its newest ones
        // from this frame, not a backlog of sounds that belong to the past.
        const int64_t total = source->oneShotCount();
        int64_t fresh = total - seen.oneShots;
        if (!known) {
            fresh = 0;
            for (const auto& shot : source->oneShots())
                if (shot.startTime >= engine.time().time) ++fresh;
        }
        seen.oneShots = total;
        const auto& recent = source->oneShots();
        fresh = std::min<int64_t>(fresh, int64_t(recent.size()));
        for (auto it = recent.end() - fresh; it != recent.end(); ++it) {
            if (!it->clip) continue;
            voices_.push_back(
                Voice{.source = id, .samples = synth_.SamplesFor(*it->clip), .volume = it->volume});
        }
    }

    // A destroyed source falls silent with everything it played.
    std::erase_if(voices_, [&](const Voice& v) {
        auto it = seen_.find(v.source);
        return it == seen_.end() || !it->second.alive;
    });
    std::erase_if(seen_, [](const auto& entry) { return !entry.second.alive; });
}

void SoundMixer::Mix(float* out, size_t frames) {
    if (frames == 0) return;
    for (Voice& v : voices_) {
        const Samples& s = *v.samples;
        if (s.empty()) {
            v.cursor = 0;
            continue;
        }
        const float target = v.volume * masterVolume;
        const float from = v.lastGain < 0 ? target : v.lastGain;
        // Ramp the gain across the block so a fade is smooth rather than stepped per frame.
        for (size_t i = 0; i < frames; ++i) {
            if (v.cursor >= s.size()) {
                if (!v.loop) break;
                v.cursor = 0;
            }
            const float gain = from + (target - from) * float(i + 1) / float(frames);
            const float sample = s[v.cursor++] * gain;
            out[2 * i] += sample;
            out[2 * i + 1] += sample;
        }
        v.lastGain = target;
    }
    // A finished one-shot is done; a finished clip waits for the model to stop or replay it.
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.main && !v.loop && v.cursor >= v.samples->size(); });
    for (size_t i = 0; i < 2 * frames; ++i)
        out[i] = std::tanh(out[i]);
}

} // namespace dribbix::play
