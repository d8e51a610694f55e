/*
 * Turns a text into a square texture through the platform codec and passes the codec's empty
 * result on as a null pointer, which callers must check for.
 */
#include "game/multiplayer/QRDecoderEncoder.h"

#include "engine/core/Log.h"
#include "platform/qr/QrCodec.h"

namespace game {

std::vector<uint8_t> QRDecoderEncoder::Encode(const platform::QrCodec& codec, std::string_view text,
                                              int width, int height) {
    return codec.Encode(text, width, height);
}

std::shared_ptr<const engine::Texture> QRDecoderEncoder::generateQR(const platform::QrCodec& codec,
                                                                    std::string_view text) {
    std::vector<uint8_t> pixels = Encode(codec, text, CODE_SIZE, CODE_SIZE);
    if (pixels.empty()) {
        engine::Log::Warning("QR code: the text cannot be encoded (" + std::to_string(text.size()) +
                             " bytes)");
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture>();
    texture->width = CODE_SIZE;
    texture->height = CODE_SIZE;
    // The buffer is handed over rather than copied: at four bytes a pixel, 256 × 256 × 4 makes
    // 262,144 bytes.
    texture->rgba = std::move(pixels);
    texture->name = "QRimage";
    return texture;
}

} // namespace game
