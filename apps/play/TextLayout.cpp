#include "apps/play/TextLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstring>
#include <imgui.h>

namespace dribbix::play {
namespace {

// Texts at least this big (reference pixels) are titles and take the display face.
constexpr float DISPLAY_FONT_SIZE = 56;
// The display face is condensed; drawn this much larger it matches the text face's weight.
constexpr float DISPLAY_FACE_SCALE = 1.18f;

// Scores, clocks and counters: digits with their punctuation.
bool IsNumeric(const std::string& text) {
    bool digit = false;
    for (unsigned char c : text) {
        if (std::isdigit(c))
            digit = true;
        else if (!std::strchr(" :.,+-x%/", c))
            return false;
    }
    return digit;
}

// A single character that is neither a letter nor a digit.
bool IsSign(const std::string& text) {
    return text.size() == 1 && !std::isalnum(static_cast<unsigned char>(text[0]));
}

// The icon a text carries: its own, or for a button's label the button's.
std::string_view TextIcon(const engine::GameObject& object, bool iconsLoaded) {
    if (!iconsLoaded) return {};
    if (const auto* own = object.GetComponent<engine::WidgetLook>(); own && !own->icon.empty())
        return IconGlyph(own->icon);
    const engine::GameObject* parent = object.parent();
    if (!parent || object.name() != "Label" || !parent->GetComponent<engine::Button>()) return {};
    const auto* look = parent->GetComponent<engine::WidgetLook>();
    return look ? IconGlyph(look->icon) : std::string_view{};
}

float Width(ImFont& font, float size, const std::string& text) {
    return font.CalcTextSizeA(size, FLT_MAX, 0, text.c_str()).x;
}

// A paragraph's last line of one word ("it.") takes the word before it along, when the line above keeps
// at least two words and the pair fits: a lone word under a full line reads as cut off.
void AvoidLoneLastWord(const TextMeasure& measure, float width, std::vector<std::string>& lines,
                       size_t paragraphStart) {
    if (lines.size() < paragraphStart + 2) return;
    std::string& last = lines.back();
    std::string& above = lines[lines.size() - 2];
    if (last.find(' ') != std::string::npos) return;
    const size_t cut = above.rfind(' ');
    if (cut == std::string::npos || above.find(' ') == cut) return; // the line above would keep one word
    const std::string moved = above.substr(cut + 1) + " " + last;
    if (width > 0 && measure(moved) > width) return;
    last = moved;
    above.resize(cut);
}

} // namespace

std::vector<std::string> WrapText(const std::string& text, float width, const TextMeasure& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        const size_t paragraphStart = lines.size();
        std::string line;
        size_t i = 0;
        while (i <= paragraph.size()) {
            size_t space = paragraph.find(' ', i);
            if (space == std::string::npos) space = paragraph.size();
            const std::string word = paragraph.substr(i, space - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && width > 0 && measure(candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = space + 1;
        }
        lines.push_back(line);
        AvoidLoneLastWord(measure, width, lines, paragraphStart);
        start = end + 1;
    }
    return lines;
}

namespace {

std::vector<std::string> WrapLines(ImFont& font, float size, const std::string& text, float width) {
    return WrapText(text, width, [&](const std::string& line) { return Width(font, size, line); });
}

} // namespace

engine::RectBox::Rect TextBoxOf(const engine::GameObject& object, const engine::RectBox::Rect& box) {
    const auto* look = object.GetComponent<engine::WidgetLook>();
    if (!look || !look->model.starts_with("ball:")) return box;
    return {box.x, box.y, box.width, box.height * 0.2f};
}

TextFace FaceOf(const UiFonts& fonts, const engine::GameObject& object, const engine::Text& text,
                float uiScale) {
    const bool display = text.fontSize >= DISPLAY_FONT_SIZE || IsNumeric(text.text);
    TextFace face;
    face.font = display ? fonts.display : fonts.text;
    face.shown = text.text;
    // A label that is a sign of one character ("<", ">") stands for its icon: the icon alone is drawn.
    if (const std::string_view icon = TextIcon(object, fonts.icons); !icon.empty())
        face.shown = IsSign(face.shown) ? std::string(icon) : std::string(icon) + "  " + face.shown;
    face.size = std::max(1.0f, text.fontSize * uiScale * (display ? DISPLAY_FACE_SCALE : 1.0f));
    return face;
}

TextBlock LayOutText(ImFont& font, const std::string& text, float size, float left, float top, float width,
                     float height) {
    size = std::max(1.0f, size);
    std::vector<std::string> lines = WrapLines(font, size, text, width);
    float blockHeight = size * float(lines.size());
    // Shrink a text that would spill out of its box, down to two fifths of its size.
    if (blockHeight > height && height > 0) {
        const float fitted = std::max(size * 0.4f, size * height / blockHeight);
        if (fitted < size) {
            size = fitted;
            lines = WrapLines(font, size, text, width);
            blockHeight = size * float(lines.size());
        }
    }
    // A word too wide for its box (a big "TIP-OFF") is shrunk to the box's width.
    float widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, Width(font, size, line));
    if (widest > width && width > 0) {
        size *= width / widest;
        blockHeight = size * float(lines.size());
    }
    TextBlock block;
    block.size = size;
    block.height = blockHeight;
    block.top = top + height / 2 - blockHeight / 2;
    for (std::string& line : lines) {
        const float w = Width(font, size, line);
        block.width = std::max(block.width, w);
        block.lines.push_back({std::move(line), left + width / 2 - w / 2, w});
    }
    return block;
}

} // namespace dribbix::play
