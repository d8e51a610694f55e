#pragma once
// How an interface text is set in its box: the font size at this screen, the lines it wraps into and
// where each lands. The painter draws by it and the layout check measures by it.
#include "engine/core/Time.h"

#include <string>
#include <vector>

struct ImFont;

namespace dribbix::play {

/// Font sizes are given for a 1080 × 2340 screen.
constexpr float REFERENCE_WIDTH = 1080, REFERENCE_HEIGHT = 2340;

/// Screen pixels per reference pixel: the smaller of the two axes' ratios.
float UiScale(const engine::Screen& screen);

struct TextLine {
    std::string text;
    float x = 0, width = 0; ///< left edge and width, screen pixels
};

struct TextBlock {
    float size = 0; ///< font size, screen pixels
    std::vector<TextLine> lines;
    float top = 0;    ///< of the first line, screen pixels from the top of the screen
    float width = 0;  ///< of the widest line
    float height = 0; ///< size × lines
};

/// Sets text in the box (draw-list pixels: x right, y down): words wrap at the box's width and
/// explicit newlines break; a block taller or wider than the box shrinks, down to two fifths of its
/// size. The block is centred in the box.
TextBlock LayOutText(ImFont& font, const std::string& text, float size, float left, float top, float width,
                     float height);

} // namespace dribbix::play
