/*
 * Turns lists of preferred font families into fonts in ImGui's atlas and maps icon names to the
 * characters that draw them. Loading first resolves each list to a file path, then adds a text
 * face and a display face, merging the icon glyphs into both. One icon table feeds both sides: its
 * codepoints decide which glyphs are loaded, and its UTF-8 strings are what gets put into drawn
 * text. An ImGui context must exist before loading, while the name lookup needs neither context
 * nor fonts.
 */
#include "apps/play/UiFonts.h"

#include "apps/play/FontFinder.h"
#include "engine/core/Log.h"

#include <array>
#include <imgui.h>
#include <string>
#include <vector>

namespace dribbix::play {
namespace {

// Big enough that texts stay crisp when drawn large; ImGui scales the glyphs down for small texts.
constexpr float TEXT_PIXELS = 48.0f;
// The countdown and titles are drawn several times larger than body text.
constexpr float DISPLAY_PIXELS = 112.0f;

struct Face {
    const char* family;
    FontWeight weight;
};

// Each face, then the one in its place when its family is not installed.
constexpr std::array TEXT_FACES{Face{"Inter", FontWeight::SemiBold}, Face{"DejaVu Sans", FontWeight::Bold}};
constexpr std::array DISPLAY_FACES{Face{"Bebas Neue", FontWeight::Bold},
                                   Face{"DejaVu Sans", FontWeight::Bold}};
constexpr std::array ICON_FACES{Face{"FontAwesome", FontWeight::Regular}};

// Latin with its accents, and the common punctuation of translated texts.
constexpr ImWchar LATIN[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0x2190, 0x2193, 0};

// Both fields must encode the same character, since one selects the glyph to load and the other
// asks for it when drawing: 0xF005 is the bytes EF 80 85. Names may share a codepoint, as "home"
// and "floor" do.
struct Icon {
    std::string_view name;
    ImWchar codepoint; // Font Awesome 4.7
    std::string_view utf8;
};

// Every icon the interface names; the font atlas holds only these.
constexpr std::array ICONS{
    Icon{"star", 0xF005, "\xEF\x80\x85"},         Icon{"star_empty", 0xF006, "\xEF\x80\x86"},
    Icon{"lock", 0xF023, "\xEF\x80\xA3"},         Icon{"settings", 0xF013, "\xEF\x80\x93"},
    Icon{"pause", 0xF04C, "\xEF\x81\x8C"},        Icon{"share", 0xF1E0, "\xEF\x87\xA0"},
    Icon{"mail", 0xF0E0, "\xEF\x83\xA0"},         Icon{"trophy", 0xF091, "\xEF\x82\x91"},
    Icon{"back", 0xF060, "\xEF\x81\xA0"},         Icon{"play", 0xF04B, "\xEF\x81\x8B"},
    Icon{"ball", 0xF17D, "\xEF\x85\xBD"},         Icon{"users", 0xF0C0, "\xEF\x83\x80"},
    Icon{"check", 0xF00C, "\xEF\x80\x8C"},        Icon{"close", 0xF00D, "\xEF\x80\x8D"},
    Icon{"replay", 0xF01E, "\xEF\x80\x9E"},       Icon{"home", 0xF015, "\xEF\x80\x95"},
    Icon{"next", 0xF051, "\xEF\x81\x91"},         Icon{"previous", 0xF048, "\xEF\x81\x88"},
    Icon{"forward", 0xF054, "\xEF\x81\x94"},      Icon{"heart", 0xF004, "\xEF\x80\x84"},
    Icon{"host", 0xF1EB, "\xEF\x87\xAB"},         Icon{"join", 0xF029, "\xEF\x80\xA9"},
    Icon{"table", 0xF1B2, "\xEF\x86\xB2"},        Icon{"floor", 0xF015, "\xEF\x80\x95"},
    Icon{"outdoor", 0xF185, "\xEF\x86\x85"},      Icon{"refresh", 0xF021, "\xEF\x80\xA1"},
    Icon{"video", 0xF03D, "\xEF\x80\xBD"},        Icon{"search", 0xF002, "\xEF\x80\x82"},
    Icon{"plane", 0xF072, "\xEF\x81\xB2"},        Icon{"info", 0xF05A, "\xEF\x81\x9A"},
    Icon{"quit", 0xF08B, "\xEF\x82\x8B"},         Icon{"forest", 0xF1BB, "\xEF\x86\xBB"},
    Icon{"winter", 0xF2DC, "\xEF\x8B\x9C"},       Icon{"halloween", 0xF186, "\xEF\x86\x86"},
    Icon{"beach", 0xF0E9, "\xEF\x83\xA9"},        Icon{"classic", 0xF17D, "\xEF\x85\xBD"},
    Icon{"wind", 0xF062, "\xEF\x81\xA2"},         Icon{"bolt", 0xF0E7, "\xEF\x83\xA7"},
    Icon{"clock", 0xF017, "\xEF\x80\x97"},        Icon{"fire", 0xF06D, "\xEF\x81\xAD"},
    Icon{"chevron_left", 0xF053, "\xEF\x81\x93"},
};

// Order in the list is preference: the first family with a file wins, and an empty string means
// none was found.
std::string FirstInstalled(const FontFinder& finder, const auto& faces) {
    for (const Face& face : faces)
        if (std::string file = finder.Find(face.family, face.weight); !file.empty()) return file;
    return {};
}

// The icon codepoints as ImGui glyph ranges (pairs, zero-terminated); kept alive with the atlas.
const ImWchar* IconRanges() {
    // ImGui keeps the pointer and reads the ranges later, when it builds the atlas, so a local
    // vector would dangle. Built once, the array serves both faces.
    static const std::vector<ImWchar> ranges = [] {
        std::vector<ImWchar> r;
        for (const Icon& icon : ICONS) {
            // A range is a first and last codepoint, both included, so pushing the same value
            // twice selects a single glyph.
            r.push_back(icon.codepoint);
            r.push_back(icon.codepoint);
        }
        r.push_back(0);
        return r;
    }();
    return ranges.data();
}

ImFont* AddFace(const std::string& file, float pixels, const std::string& icons) {
    ImGuiIO& io = ImGui::GetIO();
    ImFont* font =
        file.empty() ? nullptr : io.Fonts->AddFontFromFileTTF(file.c_str(), pixels, nullptr, LATIN);
    if (!font) {
        engine::Log::Warning("No font file found for the interface; texts use the small built-in font");
        return io.Fonts->AddFontDefault();
    }
    if (!icons.empty()) {
        ImFontConfig merge;
        // Merging adds glyphs to the font added just before, so the base face has to go in first.
        merge.MergeMode = true;
        merge.GlyphMinAdvanceX = pixels; // icons keep one width, so labels line up
        // At 48 pixels the icons are rasterised at 43.2 but still advance at least 48.
        io.Fonts->AddFontFromFileTTF(icons.c_str(), pixels * 0.9f, &merge, IconRanges());
    }
    return font;
}

} // namespace

UiFonts LoadUiFonts() {
    std::string icons, text, display;
    {
        // The finder is needed only for the lookups; the paths are held as strings and outlive it.
        const FontFinder finder;
        icons = FirstInstalled(finder, ICON_FACES);
        text = FirstInstalled(finder, TEXT_FACES);
        display = FirstInstalled(finder, DISPLAY_FACES);
    }
    if (icons.empty()) engine::Log::Warning("Font Awesome is not installed; the interface shows no icons");
    const auto named = [](const std::string& file) { return file.empty() ? std::string("none") : file; };
    engine::Log::Info("Interface fonts: text " + named(text) + ", display " + named(display) + ", icons " +
                      named(icons));
    UiFonts fonts;
    // The text face goes in first because ImGui uses the atlas's first font as its default.
    fonts.text = AddFace(text, TEXT_PIXELS, icons);
    fonts.display = AddFace(display, DISPLAY_PIXELS, icons);
    // When false, label icons and icon images are skipped by the layout and the painter.
    fonts.icons = !icons.empty();
    return fonts;
}

// The returned view points at a string literal, so it stays valid for the whole run. An unknown
// name gives an empty view, which callers test for.
std::string_view IconGlyph(std::string_view name) {
    for (const Icon& icon : ICONS)
        if (icon.name == name) return icon.utf8;
    return {};
}

} // namespace dribbix::play
