// A joining phone's frame while its scanner runs: the whole game on its main loop (the menu with the
// scanner panel open, the camera's picture, the capture and hand-over), the decodes on their worker not
// counted. The camera looks at a screen without a code, so the phone scans for the whole run.
#include "apps/GameSetup.h"
#include "apps/sim/LobbyPhone.h"
#include "apps/sim/LobbyRun.h"
#include "engine/core/Log.h"
#include "platform/desktop/net/MemoryHub.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

void BM_JoiningPhoneFrameWhileScanning(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const std::filesystem::path folder = dribbix::sim::FreshLobbyFolder();
    platform::net::MemoryHub hub(1);
    dribbix::GameOptions options;
    options.transport = [&hub] { return hub.CreateTransport(); };
    options.logToDataFolder = false;
    options.deviceName = "Phone 2";
    double frameMs = 0;
    {
        dribbix::sim::LobbyPhone phone({.index = 2, .dataDir = folder / "phone-2", .seed = 7, .relay = {}},
                                       options);
        // A lit screen with nothing to read on it, held in front of the camera.
        phone.HoldCameraTo({.showsCode = [] { return true; },
                            .screen =
                                [](int width, int height) {
                                    return engine::RgbImage{
                                        width, height,
                                        std::vector<uint8_t>(size_t(width) * size_t(height) * 3, 200)};
                                }});
        phone.Launch();
        for (int i = 0; i < 120; ++i) // through the menu to the open scanner
            phone.Turn();
        for (auto _ : state)
            phone.Turn();
        frameMs = phone.Summary().scanFrameMs.value_or(0);
    }
    std::filesystem::remove_all(folder);
    state.counters["scan_frame_ms"] = frameMs;
}
BENCHMARK(BM_JoiningPhoneFrameWhileScanning)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
