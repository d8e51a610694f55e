/*
 * Polls the camera for a code while scanQR is on, with the decoding left to a worker. LateUpdate
 * first looks for a text left in scannedQRcode, and only then, if no decode runs, captures a
 * picture and hands it over. The slot and isDecoding are shared with the worker by reference, so
 * they must outlive it.
 */
#include "game/multiplayer/CameraQRScanner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ar/OptimizationManager.h"
#include "platform/camera/CameraPictureSource.h"
#include "platform/qr/QrCodec.h"

#include <algorithm>
#include <optional>

namespace game {

CameraQRScanner::~CameraQRScanner() {
    worker_.reset(); // joins before the fields it writes go
}

void CameraQRScanner::ScanQR(bool on) {
    scanQR = on;
    scannedQRcode.Clear();
}

void CameraQRScanner::Start() {
    const engine::Screen& screen = engine().screen();
    // At least 1, so that a small shrink ratio cannot round the picture size down to zero.
    width = std::max(1, int(float(screen.width) * OptimizationManager::screenShrinkRatio));
    height = std::max(1, int(float(screen.height) * OptimizationManager::screenShrinkRatio));
    rect = {0, 0, float(width), float(height)};
    if (const auto* codec = engine().Service<platform::QrCodec>())
        worker_ = std::make_unique<QrDecodeWorker>(*codec, scannedQRcode, isDecoding);
    else
        engine::Log::Warning("CameraQRScanner: no QR service, the camera cannot read codes");
}

void CameraQRScanner::LateUpdate() {
    if (!scanQR) return;
    if (std::optional<std::string> text = scannedQRcode.Take()) {
        // Switched off before the signal, so that a listener which calls ScanQR(true) again is not
        // overruled afterwards.
        scanQR = false;
        engine::Log::Info(*text);
        onCapturedQR.Emit(*text);
        return;
    }
    if (!worker_ || isDecoding.load(std::memory_order_acquire)) return;
    CapturePicture();
    if (color32.empty()) return; // no picture yet: try again next frame
    // Raised before the hand-over; raised after it, the flag could overwrite the end of a quick
    // decode and block later captures.
    isDecoding.store(true, std::memory_order_release);
    ++decodeAttempts_;
    worker_->Decode(color32);
}

void CameraQRScanner::CapturePicture() {
    // The phone's camera when it has one; otherwise what the screen shows is what the camera drew.
    if (auto* camera = engine().Service<platform::CameraPictureSource>())
        color32 = camera->Capture(width, height);
    else
        color32 = engine().System<engine::FrameCapture>().ReadPixels();
    if (!color32.wellFormed())
        color32 = {};
    else if (color32.width != width || color32.height != height)
        color32 =
            engine::CropBottomLeft(color32, int(rect.x), int(rect.y), int(rect.width), int(rect.height));
}

} // namespace game
