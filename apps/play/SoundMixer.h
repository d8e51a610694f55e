#pragma once
// Mixes what the engine's audio model plays: each source's clip at the source's live volume (so fades
// are heard) and its one-shots at the volume they were played with. Runs on the main loop: Sync after
// each frame, then Mix the samples the device needs.
#include "apps/play/ClipSynth.h"
#include "engine/core/Ids.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Engine;
}

namespace dribbix::play {

class SoundMixer {
public:
    explicit SoundMixer(ClipSynth& synth) : synth_(synth) {}

    /// Starts, stops and re-levels voices to match the engine's audio sources after a frame.
    void Sync(const engine::Engine& engine);
    /// Adds frames of sound into out, interleaved stereo (both channels alike), ClipSynth::SAMPLE_RATE.
    void Mix(float* out, size_t frames);
    /// Voices sounding now (tests, the frame overlay).
    size_t voiceCount() const { return voices_.size(); }

    float masterVolume = 0.8f;

private:
    struct Voice {
        engine::ObjectId source = 0;
        bool main = false; ///< the source's clip, not a one-shot
        std::shared_ptr<const Samples> samples;
        size_t cursor = 0;
        bool loop = false;
        float volume = 1;    ///< target gain
        float lastGain = -1; ///< gain at the end of the previous block; ramps towards volume
    };
    struct SourceSeen {
        double playStart = -1;
        const engine::AudioClip* clip = nullptr;
        int64_t oneShots = 0;
        bool alive = false;
    };
    Voice* MainVoice(engine::ObjectId source);

    ClipSynth& synth_;
    std::unordered_map<engine::ObjectId, SourceSeen> seen_;
    std::vector<Voice> voices_;
};

} // namespace dribbix::play
