/*
 * Decodes QR pictures on a thread of its own, fed through a mailbox that holds one job. Decode
 * puts the picture's address there and wakes Run, which takes it out under the lock but decodes
 * with the lock released. The result slot has a separate mutex, so reading it never waits for a
 * decode.
 */
#include "game/multiplayer/QrDecodeWorker.h"

#include "engine/core/Log.h"
#include "platform/qr/QrCodec.h"

#include <utility>

namespace game {

void ScannedTextSlot::Store(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
}

std::optional<std::string> ScannedTextSlot::Take() {
    std::lock_guard lock(mutex_);
    std::optional<std::string> text = std::move(text_);
    // A moved-from optional still counts as holding a value, so without this reset HasText would
    // stay true.
    text_.reset();
    return text;
}

bool ScannedTextSlot::HasText() const {
    std::lock_guard lock(mutex_);
    return text_.has_value();
}

void ScannedTextSlot::Clear() {
    std::lock_guard lock(mutex_);
    text_.reset();
}

QrDecodeWorker::QrDecodeWorker(const platform::QrCodec& codec, ScannedTextSlot& result,
                               std::atomic<bool>& isDecoding)
    : codec_(codec), result_(result), isDecoding_(isDecoding), thread_([this] { Run(); }) {}

QrDecodeWorker::~QrDecodeWorker() {
    {
        // Setting the flag under the lock keeps it from slipping in between the worker's check and
        // its sleep, which would lose the wake-up and hang the join.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void QrDecodeWorker::Decode(const engine::RgbImage& picture) {
    {
        std::lock_guard lock(mutex_);
        job_ = &picture;
    }
    wake_.notify_one();
}

void QrDecodeWorker::Run() {
    for (;;) {
        const engine::RgbImage* picture = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || job_ != nullptr; });
            // A job handed over before the stop still runs, so isDecoding is always cleared.
            if (!job_) return;
            picture = std::exchange(job_, nullptr);
        }
        engine::Log::Info("DecodeQRfromTexture2D");
        const platform::QrReadResult read = codec_.Decode(*picture);
        if (!read.error.empty()) engine::Log::Warning(read.error);
        if (read.text) {
            engine::Log::Info("DECODED TEXT FROM QR: " + *read.text);
            result_.Store(*read.text);
        }
        // Reached after a failed read too, so a picture without a code also frees the caller to
        // hand over the next.
        isDecoding_.store(false, std::memory_order_release);
    }
}

} // namespace game
