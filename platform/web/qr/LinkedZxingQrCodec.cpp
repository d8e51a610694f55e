// The page's QR service: the same zxing codec as the desktop's module, linked into the page (a browser
// loads no modules of ours at run time).
#include "platform/desktop/qr/ZxingModule.h"
#include "platform/desktop/qr/ZxingQrCodec.h"
#include "platform/qr/QrCodec.h"

namespace platform {

std::vector<uint8_t> ZxingQrCodec::Encode(std::string_view text, int width, int height) const {
    return DribbixZxingQrCodec()->Encode(text, width, height);
}

QrReadResult ZxingQrCodec::Decode(const engine::RgbImage& picture) const {
    if (!picture.wellFormed()) return {};
    return DribbixZxingQrCodec()->Decode(picture);
}

} // namespace platform
