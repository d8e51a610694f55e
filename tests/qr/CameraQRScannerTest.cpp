#include "game/multiplayer/CameraQRScanner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/camera/CameraPictureSource.h"
#include "platform/desktop/qr/ZxingQrCodec.h"
#include "tests/support/QrCameraPictures.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr const char* SESSION = "3f2b8c1e-9a4d-4e7b-b2c6-0d5e8f1a7c39";

// Reads the text the picture's first byte picks, and can hold a decode until the test lets it go.
class ScriptedCodec : public platform::QrCodec {
public:
    std::vector<std::string> texts; // by the picture's first byte; past the end: nothing read

    std::vector<uint8_t> Encode(std::string_view, int, int) const override { return {}; }
    platform::QrReadResult Decode(const engine::RgbImage& picture) const override {
        std::unique_lock lock(mutex_);
        ++decodes_;
        started_.notify_all();
        released_.wait(lock, [this] { return !held_; });
        ++finished_;
        const size_t pick = picture.rgb.empty() ? texts.size() : picture.rgb[0];
        if (pick < texts.size()) return {.text = texts[pick], .error = {}};
        return {};
    }
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    int FinishedDecodes() const {
        std::lock_guard lock(mutex_);
        return finished_;
    }
    void WaitForDecodes(int count) const {
        std::unique_lock lock(mutex_);
        started_.wait_for(lock, std::chrono::seconds(5), [&] { return decodes_ >= count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable started_, released_;
    mutable int decodes_ = 0, finished_ = 0;
    bool held_ = false;
};

struct ScannerFixture : ::testing::Test {
    ScriptedCodec codec; // outlives the engine, whose scanner's worker may still be reading with it
    engine::Engine engine;
    uint8_t shown = 0; // which text the camera shows now
    std::vector<std::string> captured;
    engine::Connection listening;
    game::CameraQRScanner* scanner = nullptr;

    void SetUp() override {
        engine.screen().width = 8;
        engine.screen().height = 4;
        engine.ProvideService<platform::QrCodec>(&codec);
        engine.System<engine::FrameCapture>().source = [this] {
            return engine::RgbImage{8, 4, std::vector<uint8_t>(8 * 4 * 3, shown)};
        };
        scanner = &engine.CreateObject("Camera").AddComponent<game::CameraQRScanner>();
        listening =
            scanner->onCapturedQR.Connect([this](const std::string& text) { captured.push_back(text); });
        engine.Step(1.0f / 60);
    }
    // Frames until the running decode has ended (bounded), then one more to hand its text over.
    void Settle() {
        for (int i = 0; i < 500 && scanner->isDecoding; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Step(1.0f / 60);
    }
};

// A camera of the phone's own (a display capture, a still picture) whose next picture the test sets.
class StillCamera : public platform::CameraPictureSource {
public:
    engine::RgbImage picture;
    engine::RgbImage Capture(int, int) override { return picture; }
};

} // namespace

TEST_F(ScannerFixture, ACameraOfItsOwnIsReadInsteadOfTheFrame) {
    StillCamera camera;
    engine.ProvideService<platform::CameraPictureSource>(&camera);
    codec.texts = {"the frame", "the camera"};
    scanner->ScanQR(true);
    // No picture yet, then one that is not whole: nothing is handed to the decoder.
    for (const engine::RgbImage& bad :
         {engine::RgbImage{}, engine::RgbImage{4, 4, std::vector<uint8_t>(5, 1)}}) {
        camera.picture = bad;
        Settle();
    }
    EXPECT_EQ(scanner->decodeAttempts(), 0);
    // A picture of another size than the screen is read where it covers the screen.
    camera.picture = engine::RgbImage{16, 16, std::vector<uint8_t>(16 * 16 * 3, 1)};
    Settle();
    Settle();
    EXPECT_EQ(captured, std::vector<std::string>{"the camera"});
}

TEST_F(ScannerFixture, ATextReadIsHandedOverOnceAndScanningStops) {
    struct Case {
        std::string text;
    };
    // A session name, and any other text unchanged: the connection decides what it means.
    for (const Case& c : {Case{SESSION}, Case{"https://example.com/"}}) {
        SCOPED_TRACE(c.text);
        codec.texts = {c.text, "a second code"};
        captured.clear();
        shown = 0;
        scanner->ScanQR(true);
        engine.Step(1.0f / 60);
        shown = 1; // a second code in front of the camera right after the first
        Settle();
        for (int i = 0; i < 5; ++i)
            Settle();
        EXPECT_EQ(captured, std::vector<std::string>{c.text});
        EXPECT_FALSE(scanner->scanQR);
    }
}

TEST_F(ScannerFixture, UnreadablePicturesAreRetriedOneDecodeAtATime) {
    codec.texts = {};
    scanner->ScanQR(true);
    codec.Hold();
    for (int i = 0; i < 5; ++i)
        engine.Step(1.0f / 60); // frames while the first decode runs
    EXPECT_EQ(scanner->decodeAttempts(), 1);
    codec.Release();
    for (int i = 0; i < 4; ++i)
        Settle();
    EXPECT_GE(scanner->decodeAttempts(), 4);
    EXPECT_TRUE(captured.empty());
    EXPECT_TRUE(scanner->scanQR);
}

TEST_F(ScannerFixture, ALateResultOfAClosedScannerIsNeverHandedOver) {
    codec.texts = {SESSION};
    scanner->ScanQR(true);
    codec.Hold();
    engine.Step(1.0f / 60);
    codec.WaitForDecodes(1);
    scanner->ScanQR(false); // the panel closes while the decode runs
    codec.Release();
    for (int i = 0; i < 3; ++i)
        Settle();
    EXPECT_TRUE(captured.empty());
    EXPECT_TRUE(scanner->scannedQRcode.HasText()); // it waits...
    scanner->ScanQR(true);                         // ...and opening the scanner drops it
    EXPECT_FALSE(scanner->scannedQRcode.HasText());
    shown = 1; // nothing readable now
    for (int i = 0; i < 3; ++i)
        Settle();
    EXPECT_TRUE(captured.empty());
}

TEST_F(ScannerFixture, DestroyingTheScannerWaitsForItsDecode) {
    codec.texts = {SESSION};
    scanner->ScanQR(true);
    codec.Hold();
    engine.Step(1.0f / 60);
    codec.WaitForDecodes(1);
    std::atomic<bool> released{false};
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        released = true;
        codec.Release();
    });
    engine.DestroyNow(&scanner->gameObject());
    // The scanner went only after its decode had ended (and, under the sanitizers, nothing was written
    // into it after it was freed).
    EXPECT_TRUE(released);
    EXPECT_EQ(codec.FinishedDecodes(), 1);
    release.join();
}

TEST(CameraQRScanner, ScanningTheHostsLobbyScreenYieldsTheSessionName) {
    platform::ZxingQrCodec codec;
    engine::Engine engine;
    engine.ProvideService<platform::QrCodec>(&codec);
    const auto screen = testsupport::LobbyScreen(codec.Encode(SESSION, 256, 256), 256);
    const auto picture = testsupport::CameraPicture(screen, testsupport::RandomQrShot(3));
    engine.System<engine::FrameCapture>().source = [&] { return picture; };
    auto& scanner = engine.CreateObject("Camera").AddComponent<game::CameraQRScanner>();
    std::vector<std::string> captured;
    auto connection =
        scanner.onCapturedQR.Connect([&](const std::string& text) { captured.push_back(text); });
    engine::LogCapture log;
    scanner.ScanQR(true);
    for (int i = 0; i < 600 && captured.empty(); ++i) {
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(captured, std::vector<std::string>{SESSION});
    EXPECT_TRUE(log.Contains("DECODED TEXT FROM QR: " + std::string(SESSION)));
    EXPECT_TRUE(log.Contains("DecodeQRfromTexture2D"));
}
