#pragma once
// Reads a session code from the joining phone's camera. Each frame while scanning, after the camera
// has drawn, it either hands a text read earlier to the session connection or, when no decode runs,
// copies the finished picture and has its worker decode it. At most one decode runs at a time.
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/QrDecodeWorker.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace game {

class CameraQRScanner : public engine::Component {
public:
    ~CameraQRScanner() override;

    bool scanQR = false;           ///< scanning is on
    ScannedTextSlot scannedQRcode; ///< the last decoded text, waiting to be handed over
    std::atomic<bool> isDecoding{false};
    engine::RectBox::Rect rect; ///< (0, 0, width, height): the screen-sized part of the picture read
    /// The copy of the camera's picture handed to the decoder. It is the only copy: a second, texture
    /// copy would double the main loop's cost of every capture.
    engine::RgbImage color32;
    int width = 0, height = 0;
    /// Each text read, once (the session connection's OnCapturedQR listens here).
    engine::Signal<const std::string&> onCapturedQR;

    /// Switches scanning on or off and drops a text read before.
    void ScanQR(bool on);
    /// Pictures handed to the decoder since the scanner started.
    int decodeAttempts() const { return decodeAttempts_; }

    void Start() override;
    void LateUpdate() override;

private:
    void CapturePicture();

    std::unique_ptr<QrDecodeWorker> worker_; // made in Start, when the phone's QR service is known
    int decodeAttempts_ = 0;
};

} // namespace game
