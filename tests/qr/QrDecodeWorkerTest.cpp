// The decoding thread's hand-over, hammered: also built alone under ThreadSanitizer (tests/tsan).
#include "game/multiplayer/QrDecodeWorker.h"
#include "engine/core/Log.h"
#include "platform/qr/QrCodec.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Reads a code from every picture whose first byte is odd, as fast as it can.
class ParityCodec : public platform::QrCodec {
public:
    std::vector<uint8_t> Encode(std::string_view, int, int) const override { return {}; }
    platform::QrReadResult Decode(const engine::RgbImage& picture) const override {
        if (picture.rgb[0] % 2) return {.text = "code " + std::to_string(picture.rgb[0]), .error = {}};
        if (picture.rgb[0] == 100) return {.text = std::nullopt, .error = "decoder fault"};
        return {};
    }
};

} // namespace

TEST(QrDecodeWorker, TheTextIsPublishedBeforeTheBusyFlagClears) {
    ParityCodec codec;
    game::ScannedTextSlot slot;
    std::atomic<bool> isDecoding{false};
    engine::Log::SetStderr(false);
    engine::LogCapture log;
    int read = 0;
    engine::RgbImage picture{1, 1, {0, 0, 0}}; // outlives the worker that reads it
    {
        game::QrDecodeWorker worker(codec, slot, isDecoding);
        for (int round = 0; round < 2000; ++round) {
            // The main loop's side: start only when idle, write the picture only while idle.
            picture.rgb[0] = uint8_t(round % 256);
            isDecoding.store(true, std::memory_order_release);
            worker.Decode(picture);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (isDecoding.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            ASSERT_FALSE(isDecoding.load());
            const std::optional<std::string> text = slot.Take();
            ASSERT_EQ(text.has_value(), round % 2 == 1) << round;
            read += text.has_value();
        }
        // Destroyed with a decode just handed over: it finishes, then the thread ends.
        isDecoding.store(true);
        worker.Decode(picture);
    }
    engine::Log::SetStderr(true);
    EXPECT_FALSE(isDecoding.load());
    EXPECT_EQ(read, 1000);
    EXPECT_GE(log.Count("decoder fault"), 1); // a failing decoder is a warning, not an end
}
