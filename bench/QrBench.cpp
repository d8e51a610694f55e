// Reading the session code from the joining phone's camera: 200 seeded pictures of the host's lobby
// screen (tests/support/QrCameraPictures.h), each decoded once per iteration on this one thread.
#include "platform/desktop/qr/ZxingQrCodec.h"
#include "tests/support/QrCameraPictures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr const char* SESSION = "3f2b8c1e-9a4d-4e7b-b2c6-0d5e8f1a7c39";
constexpr int PICTURES = 200;

// Built on the first call and kept for the rest of the run. The benchmark calls this before its
// loop, so encoding the code and rendering the pictures are not timed. Seeds 1 to 200 give one
// picture each.
const std::vector<engine::RgbImage>& Pictures() {
    static const std::vector<engine::RgbImage> pictures = [] {
        const platform::ZxingQrCodec codec;
        const auto screen = testsupport::LobbyScreen(codec.Encode(SESSION, 256, 256), 256);
        std::vector<engine::RgbImage> all;
        for (int seed = 1; seed <= PICTURES; ++seed)
            all.push_back(testsupport::CameraPicture(screen, testsupport::RandomQrShot(uint64_t(seed))));
        return all;
    }();
    return pictures;
}

// Pools the time of each single decode over all iterations: 3 iterations of 200 pictures make 600
// samples.
void BM_QrDecodeCameraPictures(benchmark::State& state) {
    const platform::ZxingQrCodec codec;
    const auto& pictures = Pictures();
    std::vector<double> millis;
    int read = 0, tried = 0;
    for (auto _ : state) {
        for (const auto& picture : pictures) {
            const auto start = std::chrono::steady_clock::now();
            const auto result = codec.Decode(picture);
            millis.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            // Adds 1 when the text matches exactly; a picture decoded to some other text counts as
            // unread.
            read += result.text == SESSION;
            ++tried;
        }
    }
    // The figures below are picked by position, so the samples must be in order: of 600, the
    // median is at index 300 and p90 at index 540.
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p90_ms"] = millis[millis.size() * 9 / 10];
    state.counters["worst_ms"] = millis.back();
    state.counters["read_share"] = double(read) / double(tried);
}
BENCHMARK(BM_QrDecodeCameraPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
