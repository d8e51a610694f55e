#pragma once
// The sound device, fed from the main loop: each frame the mixer tops the device's queue up to a
// short lead, so no callback of ours runs on the audio thread. Without a device the game is silent.
//
// SDL's search for a device takes tens of milliseconds (longer still when there is none), so it runs on
// a thread of its own while the window starts; the game is silent until the device is open.
#include <atomic>
#include <cstdint>
#include <thread>

namespace dribbix::play {

class SoundMixer;

class AudioOutput {
public:
    /// Seconds of sound kept queued ahead of the device.
    static constexpr double LEAD_SECONDS = 0.08;

    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    /// Waits for an opening still under way, then closes the device.
    ~AudioOutput();

    /// Starts opening the default output; without one, one log line once the search has ended.
    void Open();
    /// Opens it on the calling thread instead, for a browser, whose sound only its main thread can open.
    void OpenOnThisThread();
    /// True once the device is open.
    bool open() const { return opened_.load(std::memory_order_acquire); }
    /// Mixes and queues what the device will need next; nothing until the device is open.
    void Feed(SoundMixer& mixer);

private:
    bool OpenNow();

    uint32_t device_ = 0; // written by the opening thread before opened_ is set
    std::atomic<bool> opened_{false};
    std::thread opening_;
};

} // namespace dribbix::play
