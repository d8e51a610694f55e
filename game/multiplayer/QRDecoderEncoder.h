#pragma once
// The lobby's session code: the session name drawn as a QR code for joining phones to scan.
#include "engine/ui/Widgets.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {
class QrCodec;
}

namespace game {

class QRDecoderEncoder {
public:
    static constexpr int CODE_SIZE = 256; ///< pixels on each side of the code image
    /// The 256 × 256 code image of text (to be shown with point filtering, so its modules stay sharp).
    /// Null (logged) when the text cannot be encoded.
    static std::shared_ptr<const engine::Texture> generateQR(const platform::QrCodec& codec,
                                                             std::string_view text);
    /// The encoder's colour array of the code (RGBA, rows from the top); empty when it cannot encode.
    static std::vector<uint8_t> Encode(const platform::QrCodec& codec, std::string_view text, int width,
                                       int height);
};

} // namespace game
