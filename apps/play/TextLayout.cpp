#include "apps/play/TextLayout.h"

#include <algorithm>
#include <cfloat>
#include <imgui.h>

namespace dribbix::play {
namespace {

float Width(ImFont& font, float size, const std::string& text) {
    return font.CalcTextSizeA(size, FLT_MAX, 0, text.c_str()).x;
}

// Splits text into lines that fit width at the font size; explicit newlines always break.
std::vector<std::string> WrapLines(ImFont& font, float size, const std::string& text, float width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        size_t i = 0;
        while (i <= paragraph.size()) {
            size_t space = paragraph.find(' ', i);
            if (space == std::string::npos) space = paragraph.size();
            const std::string word = paragraph.substr(i, space - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && width > 0 && Width(font, size, candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

float UiScale(const engine::Screen& screen) {
    return std::min(float(screen.width) / REFERENCE_WIDTH, float(screen.height) / REFERENCE_HEIGHT);
}

TextBlock LayOutText(ImFont& font, const std::string& text, float size, float left, float top, float width,
                     float height) {
    size = std::max(1.0f, size);
    const float smallest = size * 0.4f;
    std::vector<std::string> lines = WrapLines(font, size, text, width);
    // A text that would spill out of its box (too many lines, or one word wider than the box) shrinks,
    // down to two fifths of its size; a smaller size may wrap differently, so it is set again.
    for (int pass = 0; pass < 3; ++pass) {
        float widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, Width(font, size, line));
        const float blockHeight = size * float(lines.size());
        float fit = 1.0f;
        if (height > 0 && blockHeight > height) fit = std::min(fit, height / blockHeight);
        if (width > 0 && widest > width) fit = std::min(fit, width / widest);
        if (fit >= 1.0f || size <= smallest) break;
        size = std::max(smallest, size * fit);
        lines = WrapLines(font, size, text, width);
    }
    const float blockHeight = size * float(lines.size());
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
