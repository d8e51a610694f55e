#pragma once
// The sound device, fed from the main loop: each frame the mixer tops the device's queue up to a
// short lead, so no callback of ours runs on the audio thread. Without a device the game is silent.
#include <cstdint>

namespace dribbix::play {

class SoundMixer;

class AudioOutput {
public:
    /// Seconds of sound kept queued ahead of the device.
    static constexpr double LEAD_SECONDS = 0.08;

    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    /// Opens the default output; false, with one log line, when there is none.
    bool Open();
    bool open() const { return device_ != 0; }
    /// Mixes and queues what the device will need next.
    void Feed(SoundMixer& mixer);

private:
    uint32_t device_ = 0;
};

} // namespace dribbix::play
