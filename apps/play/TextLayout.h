#pragma once
// How an interface text is set: the face and size it takes, the lines it wraps into in its box and
// where they land. The painter draws by it and the layout check measures by it, so what is checked is
// what is drawn.
#include "apps/play/UiFonts.h"
#include "engine/ui/Widgets.h"

#include <functional>
#include <string>
#include <vector>

struct ImFont;

namespace dribbix::play {

struct TextFace {
    ImFont* font = nullptr;
    std::string shown; ///< the text as drawn: a label's icon goes before it
    float size = 0;    ///< screen pixels, before any shrinking to fit
};

/// Titles (56 reference pixels and up) and numbers take the display face, drawn a little larger; the
/// rest the text face. uiScale: screen pixels per reference pixel.
TextFace FaceOf(const UiFonts& fonts, const engine::GameObject& object, const engine::Text& text,
                float uiScale);

/// The part of a widget's box (screen pixels, origin bottom left) its text is set in: a ball picture
/// takes the top of its box and its name the bottom fifth; otherwise the whole box.
engine::RectBox::Rect TextBoxOf(const engine::GameObject& object, const engine::RectBox::Rect& box);

struct TextLine {
    std::string text;
    float x = 0, width = 0; ///< left edge and width, draw-list pixels
};

struct TextBlock {
    float size = 0; ///< the font size drawn, screen pixels
    std::vector<TextLine> lines;
    float top = 0;   ///< of the first line, draw-list pixels (y down)
    float width = 0; ///< of the widest line
    float height = 0;
};

/// The width of a line of text as it is drawn.
using TextMeasure = std::function<float(const std::string&)>;
/// Splits text into lines no wider than width by measure (a word wider than that gets a line of its own);
/// explicit newlines always break, and a paragraph's last line is not one lone word under a longer line
/// when the word before it can go along.
std::vector<std::string> WrapText(const std::string& text, float width, const TextMeasure& measure);

/// Sets text in the box (draw-list pixels: x right, y down): words wrap at the box's width and explicit
/// newlines break; a block taller than the box shrinks (down to two fifths of its size), a word wider
/// than the box shrinks to its width. The block is centred in the box.
TextBlock LayOutText(ImFont& font, const std::string& text, float size, float left, float top, float width,
                     float height);

} // namespace dribbix::play
