// zxing-cpp's writer and reader, built as a module of their own that the QR service loads on first use
// (see ZxingQrCodec.h). It calls nothing of the binary: what it reads is checked before it is called.
#include "platform/desktop/qr/ZxingModule.h"
#include "platform/qr/QrCodec.h"

// Texts as UTF-8 std::string rather than the older wide strings.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <exception>

namespace platform {
namespace {

// Each pass reads the picture through a stride, so thinning costs no copy. The cheap passes skip
// zxing's harder searches; the last pass is the reader's full default search over every pixel.
struct DecodePass {
    int step;       // read every step-th pixel of every step-th row
    bool tryHarder; // the reader's slower, more thorough search
};
constexpr DecodePass PASSES[] = {{4, false}, {2, false}, {1, false}, {1, true}};
// Below this many thinned pixels across, a pass cannot hold a readable code of our size.
constexpr int MIN_PASS_WIDTH = 120;

ZXing::Result ReadPass(const engine::RgbImage& picture, const DecodePass& pass) {
    const int width = picture.width / pass.step, height = picture.height / pass.step;
    const ZXing::ImageView view(picture.rgb.data(), width, height, ZXing::ImageFormat::RGB,
                                picture.width * 3 * pass.step, 3 * pass.step);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(pass.tryHarder);
    hints.setTryRotate(pass.tryHarder);
    hints.setTryDownscale(pass.tryHarder);
    hints.setMaxNumberOfSymbols(1);
    return ZXing::ReadBarcode(view, hints);
}

class ZxingCodec : public QrCodec {
public:
    std::vector<uint8_t> Encode(std::string_view text, int width, int height) const override;
    QrReadResult Decode(const engine::RgbImage& picture) const override;
};

std::vector<uint8_t> ZxingCodec::Encode(std::string_view text, int width, int height) const {
    if (width <= 0 || height <= 0) return {};
    try {
        const ZXing::BitMatrix modules =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).encode(std::string(text), width, height);
        if (modules.width() != width || modules.height() != height) return {};
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t shade = modules.get(x, y) ? 0 : 255;
                uint8_t* pixel = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                pixel[0] = pixel[1] = pixel[2] = shade;
                pixel[3] = 255;
            }
        return rgba;
    } catch (const std::exception&) {
        return {}; // the text does not fit any code version
    }
}

QrReadResult ZxingCodec::Decode(const engine::RgbImage& picture) const {
    try {
        for (const DecodePass& pass : PASSES) {
            if (pass.step > 1 && picture.width / pass.step < MIN_PASS_WIDTH) continue;
            const ZXing::Result result = ReadPass(picture, pass);
            if (result.isValid()) return {.text = result.text(), .error = {}};
        }
        return {};
    } catch (const std::exception& e) {
        return {.text = std::nullopt, .error = e.what()};
    }
}

} // namespace
} // namespace platform

extern "C" const platform::QrCodec* DribbixZxingQrCodec() {
    static const platform::ZxingCodec codec;
    return &codec;
}
