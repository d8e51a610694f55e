#pragma once
// The desktop QR service on zxing-cpp (the only place that library is used). Loading zxing costs every
// start of the binary about a million instructions of relocations, and only a multiplayer lobby draws
// or reads a code: the library sits in a module of its own (ZxingModule.cpp), loaded on first use.
#include "platform/qr/QrCodec.h"

namespace platform {

class ZxingQrCodec : public QrCodec {
public:
    /// Empty, like a text that fits no code, when the module cannot be loaded (logged once).
    std::vector<uint8_t> Encode(std::string_view text, int width, int height) const override;
    /// Tries cheap reads of a thinned picture first and the full picture last: a phone camera's
    /// picture is large, and a screen held in front of it usually shows a code with big modules.
    QrReadResult Decode(const engine::RgbImage& picture) const override;
};

} // namespace platform
