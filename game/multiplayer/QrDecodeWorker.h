#pragma once
// The scanner's one decoding thread. The main loop hands it a picture only while no decode runs and
// never touches that picture until the worker has cleared the busy flag; the worker publishes what it
// read in one locked store before it clears the flag, so the main loop sees the text no later than
// the flag. The worker uses nothing of the engine but the log.
#include "engine/render/FrameCapture.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {
class QrCodec;
}

namespace game {

/// The last decoded text, written by the worker and read and cleared by the main loop.
class ScannedTextSlot {
public:
    void Store(std::string text);
    /// The text, leaving the slot empty.
    std::optional<std::string> Take();
    bool HasText() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::optional<std::string> text_;
};

class QrDecodeWorker {
public:
    /// The worker writes into result and clears isDecoding; both must outlive it.
    QrDecodeWorker(const platform::QrCodec& codec, ScannedTextSlot& result, std::atomic<bool>& isDecoding);
    /// Waits for a running decode to end, then stops the thread.
    ~QrDecodeWorker();
    QrDecodeWorker(const QrDecodeWorker&) = delete;
    QrDecodeWorker& operator=(const QrDecodeWorker&) = delete;

    /// Starts decoding the picture, which must stay untouched until isDecoding is clear again. The
    /// caller has set isDecoding first.
    void Decode(const engine::RgbImage& picture);

private:
    void Run();

    const platform::QrCodec& codec_;
    ScannedTextSlot& result_;
    std::atomic<bool>& isDecoding_;
    std::mutex mutex_;
    std::condition_variable wake_;
    const engine::RgbImage* job_ = nullptr; // guarded by mutex_
    bool stopping_ = false;                 // guarded by mutex_
    std::thread thread_;                    // started last, once every member above exists
};

} // namespace game
