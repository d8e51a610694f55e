#pragma once
// The phone's QR service: drawing a code of a text and reading one out of a camera picture. Decode
// touches nothing but its arguments, so a worker thread may call it while the main loop runs.
#include "engine/render/FrameCapture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What one read of a picture gave: the text of the first code found, or none; error holds the
/// decoder's complaint when it failed rather than found nothing.
struct QrReadResult {
    std::optional<std::string> text;
    std::string error;
};

class QrCodec {
public:
    virtual ~QrCodec() = default;
    /// The code of text as width × height RGBA pixels (dark modules on white), row-major from the
    /// top row, with the encoder's default error correction and quiet zone. Empty when the text does
    /// not fit a code or the size is not positive.
    virtual std::vector<uint8_t> Encode(std::string_view text, int width, int height) const = 0;
    /// Reads the first QR code in the picture. A malformed picture reads as nothing.
    virtual QrReadResult Decode(const engine::RgbImage& picture) const = 0;
};

} // namespace platform
