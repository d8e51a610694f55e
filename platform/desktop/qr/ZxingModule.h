#pragma once
// What the QR service and its zxing module agree on: the module's one entry point, looked up by name.
namespace platform {
class QrCodec;
inline constexpr char ZXING_MODULE_ENTRY[] = "DribbixZxingQrCodec";
} // namespace platform

/// The module's codec, alive while the module is loaded. It takes only well-formed pictures.
extern "C" const platform::QrCodec* DribbixZxingQrCodec();
