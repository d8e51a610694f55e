#include "platform/desktop/qr/ZxingQrCodec.h"

#include "engine/core/Log.h"
#include "platform/desktop/qr/ZxingModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

constexpr const char* MODULE_UNAVAILABLE = "the QR module could not be loaded";

// Beside the executable (the build's folders, and the installed window executable), else in the game's
// library folder of the installed tree the executable runs from. Never a fixed path: a copied binary
// must not pick up whatever module lies at a build's old place.
std::vector<std::string> ModulePaths() {
    std::vector<std::string> paths;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return paths;
    paths.push_back((self.parent_path() / DRIBBIX_ZXING_MODULE_NAME).string());
    paths.push_back((self.parent_path() / DRIBBIX_PRIVATE_FROM_BIN / DRIBBIX_ZXING_MODULE_NAME)
                        .lexically_normal()
                        .string());
    return paths;
}

const QrCodec* LoadModule() {
    const std::vector<std::string> paths = ModulePaths();
    std::string reasons = paths.empty() ? "the executable's own path cannot be read" : "";
    for (const std::string& path : paths) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* reason = ::dlerror();
            reasons += std::string(reasons.empty() ? "" : "; ") + (reason ? reason : path);
            continue;
        }
        const auto entry =
            reinterpret_cast<decltype(&DribbixZxingQrCodec)>(::dlsym(module, ZXING_MODULE_ENTRY));
        if (entry) return entry();
        reasons += std::string(reasons.empty() ? "" : "; ") + path + " has no " + ZXING_MODULE_ENTRY;
    }
    engine::Log::Error(std::string("QR codes cannot be drawn or read: ") + MODULE_UNAVAILABLE + " (" +
                       reasons + ")");
    return nullptr;
}

// Loaded once for the process; a worker thread's Decode may be the first use.
const QrCodec* Module() {
    // A null result is kept too: after a failed load, later calls neither retry nor log again.
    static const QrCodec* const codec = LoadModule();
    return codec;
}

} // namespace

std::vector<uint8_t> ZxingQrCodec::Encode(std::string_view text, int width, int height) const {
    const QrCodec* codec = Module();
    return codec ? codec->Encode(text, width, height) : std::vector<uint8_t>();
}

QrReadResult ZxingQrCodec::Decode(const engine::RgbImage& picture) const {
    // Tested before the module is loaded, since its reader walks the raw pixels by width and
    // height.
    if (!picture.wellFormed()) return {};
    const QrCodec* codec = Module();
    return codec ? codec->Decode(picture) : QrReadResult{.text = std::nullopt, .error = MODULE_UNAVAILABLE};
}

} // namespace platform
