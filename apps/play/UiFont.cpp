#include "apps/play/UiFont.h"

#include "engine/core/Log.h"

#include <array>
#include <filesystem>
#include <imgui.h>

namespace dribbix::play {
namespace {

// Big enough that texts stay crisp when drawn large; ImGui scales the glyphs down for small texts.
constexpr float FONT_PIXELS = 48.0f;
constexpr std::array<const char*, 3> FONT_FILES{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};
// Latin with its accents, and the common punctuation of translated texts.
constexpr ImWchar GLYPHS[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0};

} // namespace

ImFont* AddUiFont(ImFontAtlas& atlas) {
    for (const char* file : FONT_FILES) {
        if (!std::filesystem::exists(file)) continue;
        if (ImFont* font = atlas.AddFontFromFileTTF(file, FONT_PIXELS, nullptr, GLYPHS)) return font;
    }
    engine::Log::Warning("No DejaVu font found; texts use the small built-in font");
    return atlas.AddFontDefault();
}

} // namespace dribbix::play
