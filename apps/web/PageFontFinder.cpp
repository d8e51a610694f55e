// The page's fonts: a browser has no fontconfig, so the window's faces are the files the page carries in
// its file system, at the paths Debian installs them at (see apps/web/CMakeLists.txt).
#include "apps/play/FontFinder.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace dribbix::play {
namespace {

struct PageFont {
    const char* family;
    const char* file;
};
constexpr std::array PAGE_FONTS{
    PageFont{"Inter", "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf"},
    PageFont{"Bebas Neue", "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf"},
    PageFont{"FontAwesome", "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"},
};

} // namespace

FontFinder::FontFinder() : config_(nullptr) {} // no font configuration to load

FontFinder::~FontFinder() = default;

std::string FontFinder::Find(const std::string& family, FontWeight) const {
    static_cast<void>(config_); // the desktop's fontconfig handle; none here
    std::error_code error;
    for (const PageFont& font : PAGE_FONTS)
        if (family == font.family && std::filesystem::is_regular_file(font.file, error)) return font.file;
    return {};
}

} // namespace dribbix::play
