// The joining phone's simulated camera on the main loop: drawing the host's interface in software (a
// few times a second) and making one camera picture of it (at the camera's frame rate).
#include "engine/core/Engine.h"
#include "engine/ui/CanvasPicture.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/QRDecoderEncoder.h"
#include "platform/desktop/camera/SimulatedPhoneCamera.h"
#include "platform/desktop/qr/ZxingQrCodec.h"

#include <benchmark/benchmark.h>

namespace {

// A lobby-like host screen: a backdrop panel, the code at 80 % of the width, a title and four rows.
struct HostScreen {
    platform::ZxingQrCodec codec;
    engine::Engine engine;
    HostScreen() {
        engine::GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::Image>().color = {0.06f, 0.07f, 0.12f, 1};
        engine::GameObject& qr = engine.CreateObject("QRimage", &canvas);
        auto& box = qr.AddComponent<engine::RectBox>();
        box.anchorMin = {0.1f, 0.562f};
        box.anchorMax = {0.9f, 0.931f};
        qr.AddComponent<engine::Image>().sprite = {
            game::QRDecoderEncoder::generateQR(codec, "3f2b8c1e-9a4d-4e7b-b2c6-0d5e8f1a7c39"), true};
        for (int row = 0; row < 4; ++row) {
            engine::GameObject& frame = engine.CreateObject("Row", &canvas);
            auto& rowBox = frame.AddComponent<engine::RectBox>();
            rowBox.anchorMin = {0.08f, 0.42f - 0.07f * float(row)};
            rowBox.anchorMax = {0.92f, 0.48f - 0.07f * float(row)};
            frame.AddComponent<engine::Image>().color = {0.9f, 0.2f, 0.2f, 1};
            frame.AddComponent<engine::Text>().text = "Phone " + std::to_string(row + 1);
        }
    }
};

void BM_CanvasPictureOfTheHostsLobby(benchmark::State& state) {
    HostScreen host;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::DrawCanvasPicture(host.engine, 540, 1170));
}
BENCHMARK(BM_CanvasPictureOfTheHostsLobby)->Unit(benchmark::kMillisecond);

void BM_SimulatedCameraPicture(benchmark::State& state) {
    HostScreen host;
    engine::Engine joiner;
    platform::HeldCameraPose pose = platform::HeldCameraPose::Draw(1);
    pose.distanceCm = float(state.range(0));
    platform::SimulatedPhoneCamera camera(
        joiner, [&] { return engine::DrawCanvasPicture(host.engine, 540, 1170); }, pose);
    camera.Capture(1080, 2340);
    for (auto _ : state) {
        joiner.Step(1.0f / 30); // a new camera frame each time; the host's screen three times a second
        benchmark::DoNotOptimize(camera.Capture(1080, 2340));
    }
}
BENCHMARK(BM_SimulatedCameraPicture)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace
