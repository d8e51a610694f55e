/*
 * Opens an SDL output device, on a worker thread or on the caller's, and keeps its queue topped up
 * with mixed stereo float samples. OpenNow does the work for both ways of opening, and opened_
 * publishes its success to Feed, which does nothing before that.
 */
#include "apps/play/AudioOutput.h"

#include "apps/play/ClipSynth.h"
#include "apps/play/SoundMixer.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <string>
#include <vector>

namespace dribbix::play {

AudioOutput::~AudioOutput() {
    // The join comes first because the worker may still be writing device_.
    if (opening_.joinable()) opening_.join();
    if (device_) SDL_CloseAudioDevice(device_);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Open() {
    // A finished thread stays joinable until it is joined, so a second call does nothing even
    // after a failed search.
    if (opening_.joinable() || open()) return;
    opening_ = std::thread([this] {
        if (OpenNow()) opened_.store(true, std::memory_order_release);
    });
}

void AudioOutput::OpenOnThisThread() {
    if (opening_.joinable() || open()) return;
    if (OpenNow()) opened_.store(true, std::memory_order_release);
}

bool AudioOutput::OpenNow() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("No sound device (") + SDL_GetError() + "); playing silently");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = ClipSynth::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    // No callback: the queue is filled from the main loop. SDL converts to what the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        engine::Log::Warning(std::string("No sound device (") + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Feed(SoundMixer& mixer) {
    if (!open()) return;
    constexpr size_t BYTES_PER_FRAME = 2 * sizeof(float);
    // A frame is one left and one right sample. If lead is 3840 frames and 1000 are queued, 2840
    // frames, or 5680 floats, are mixed.
    const size_t queued = SDL_GetQueuedAudioSize(device_) / BYTES_PER_FRAME;
    const auto lead = size_t(LEAD_SECONDS * ClipSynth::SAMPLE_RATE);
    if (queued >= lead) return;
    std::vector<float> block(2 * (lead - queued), 0.0f);
    mixer.Mix(block.data(), lead - queued);
    SDL_QueueAudio(device_, block.data(), uint32_t(block.size() * sizeof(float)));
}

} // namespace dribbix::play
