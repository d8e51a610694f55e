#pragma once
// The interface's type, found by family name through fontconfig: a clear text face (Inter), a display
// face for titles and numbers (Bebas Neue), each with Font Awesome's icons merged in, so a label can carry
// an icon inline. Missing families fall back to DejaVu Sans, then to ImGui's built-in font, with a warning.
#include <string_view>

struct ImFont;

namespace dribbix::play {

struct UiFonts {
    ImFont* text = nullptr;
    ImFont* display = nullptr;
    bool icons = false; ///< the icon font was found
};

/// Adds the faces to ImGui's font atlas; call once after the ImGui context exists. Never null fonts.
UiFonts LoadUiFonts();

/// The icon's glyph as UTF-8 for an icon name of the widget model ("star", "lock", "settings", ...);
/// empty for a name the font has no icon for.
std::string_view IconGlyph(std::string_view name);

} // namespace dribbix::play
