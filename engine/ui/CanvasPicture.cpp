/*
 * Paints the engine's UI elements into an RGB picture on the CPU, with images as tinted textures
 * or plain boxes and text as a block per character. Layout stays in screen pixels with the origin
 * at the bottom left; Painter's Box is the one place that scales and flips it to picture pixels
 * and clips it, and the fill loops rely on that clipping. Elements are painted in the order they
 * are collected, so later ones cover earlier ones.
 */
#include "engine/ui/CanvasPicture.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

// The screen the widget sizes (font sizes) are given for.
constexpr float REFERENCE_WIDTH = 1080, REFERENCE_HEIGHT = 2340;
// A character's block and its advance, as shares of the font size.
constexpr float GLYPH_WIDTH = 0.45f, GLYPH_HEIGHT = 0.62f, GLYPH_ADVANCE = 0.56f, LINE_HEIGHT = 1.2f;

// Clamping first keeps the rounded result within a byte: 0.5 becomes 128, and 1.7 becomes 255.
uint8_t Channel(float value) {
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A box of the picture in pixel columns and rows (ends excluded): the pixels whose centres lie in it.
struct PixelBox {
    // The clipped range used for the loops; equal ends mean that nothing is drawn.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Kept unclipped, because texture positions are measured from the true edges even when part of
    // the box lies outside the picture.
    float left = 0, top = 0, width = 0, height = 0; ///< the exact box, picture pixels from the top left
};

class Painter {
public:
    Painter(RgbImage& picture, float scaleX, float scaleY, float screenHeight)
        : picture_(picture), scaleX_(scaleX), scaleY_(scaleY), screenHeight_(screenHeight) {}

    // Screen pixels (origin bottom left) to picture pixels (origin top left), clipped to the picture.
    PixelBox Box(float x, float y, float width, float height) const {
        PixelBox b;
        b.left = x * scaleX_;
        // The top edge is y + height from the bottom. On a screen 2340 high at scale 0.5, a box at
        // y 100 with height 40 gets top (2340 - 140) * 0.5 = 1100.
        b.top = (screenHeight_ - (y + height)) * scaleY_;
        b.width = width * scaleX_;
        b.height = height * scaleY_;
        // The first pixel whose centre is at or past the edge: 2.5 gives 2 and 2.6 gives 3. Start
        // and end use the same rule, so boxes that share an edge neither overlap nor leave a gap.
        auto first = [](float edge) { return int(std::ceil(edge - 0.5f)); };
        b.x0 = std::clamp(first(b.left), 0, picture_.width);
        b.x1 = std::clamp(first(b.left + b.width), 0, picture_.width);
        b.y0 = std::clamp(first(b.top), 0, picture_.height);
        b.y1 = std::clamp(first(b.top + b.height), 0, picture_.height);
        return b;
    }

    void Fill(const PixelBox& b, const Color& c) {
        const int alpha = Channel(c.a);
        if (alpha == 0) return;
        const uint8_t rgb[3] = {Channel(c.r), Channel(c.g), Channel(c.b)};
        for (int y = b.y0; y < b.y1; ++y) {
            uint8_t* px = Pixel(b.x0, y);
            // Full opacity needs no blending; Blend would give the same colour.
            if (alpha == 255) {
                for (int x = b.x0; x < b.x1; ++x, px += 3)
                    px[0] = rgb[0], px[1] = rgb[1], px[2] = rgb[2];
                continue;
            }
            for (int x = b.x0; x < b.x1; ++x, px += 3)
                for (int k = 0; k < 3; ++k)
                    px[k] = Blend(px[k], rgb[k], alpha);
        }
    }

    // The texture stretched over the whole box, cut off at fill (a bar's filled share).
    void Textured(const PixelBox& b, const Texture& texture, const Color& tint, float fill) {
        // With left 10, width 100 and fill 0.25 the end is 35, so columns 10 to 34 are painted.
        // The texture is cut, not squeezed, because the mapping below still uses the full width.
        const int fillEnd = std::min(b.x1, int(std::ceil(b.left + b.width * fill - 0.5f)));
        // Also keeps the column count below from going negative before it is turned into a size_t.
        if (fillEnd <= b.x0) return;
        // The texture column of every picture column, worked out once for the box.
        std::vector<size_t> column(size_t(fillEnd - b.x0));
        // Samples at the pixel's centre, taking the nearest texel. The clamp catches rounding at
        // the box's edges.
        for (int x = b.x0; x < fillEnd; ++x)
            column[size_t(x - b.x0)] = size_t(std::clamp(
                int((float(x) + 0.5f - b.left) / b.width * float(texture.width)), 0, texture.width - 1));
        const int tintRgb[3] = {Channel(tint.r), Channel(tint.g), Channel(tint.b)};
        const int tintAlpha = Channel(tint.a);
        for (int y = b.y0; y < b.y1; ++y) {
            // Texture row 0 lands at the top of the box.
            const int v = std::clamp(int((float(y) + 0.5f - b.top) / b.height * float(texture.height)), 0,
                                     texture.height - 1);
            const uint8_t* row = &texture.rgba[size_t(v) * size_t(texture.width) * 4];
            uint8_t* px = Pixel(b.x0, y);
            for (size_t i = 0; i < column.size(); ++i, px += 3) {
                const uint8_t* t = row + column[i] * 4;
                // Texture and tint opacity multiply, with 255 standing for 1: 128 and 128 give 64.
                // A white opaque tint leaves the texture unchanged.
                const int alpha = (int(t[3]) * tintAlpha + 127) / 255;
                for (int k = 0; k < 3; ++k)
                    px[k] = Blend(px[k], uint8_t((int(t[k]) * tintRgb[k] + 127) / 255), alpha);
            }
        }
    }

    // Lines of character blocks, wrapped to the box and centred in it, like a centred label.
    void Blocks(const RectBox::Rect& r, std::string_view text, float fontSize, const Color& colour) {
        // Text in a low box shrinks to the box's height.
        const float size = std::min(fontSize, r.height);
        const float advance = size * GLYPH_ADVANCE;
        // A font size or box height of zero would otherwise lead to a division by zero below.
        if (advance <= 0) return;
        // At least one character a line, or the wrapping loop would never use up its text. A box
        // 100 wide at size 20 has an advance of 11.2 and takes 8 characters.
        const size_t perLine = std::max<size_t>(1, size_t(r.width / advance));
        std::vector<std::string_view> lines;
        while (!text.empty()) {
            const size_t newline = text.find('\n');
            std::string_view line = text.substr(0, newline);
            text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
            // The body runs once even for an empty line, so a blank line in the text keeps its
            // height. Wrapping cuts at a fixed count of bytes, not at spaces.
            do {
                lines.push_back(line.substr(0, perLine));
                line.remove_prefix(std::min(perLine, line.size()));
            } while (!line.empty());
        }
        const size_t fitting = std::max<size_t>(1, size_t(r.height / (size * LINE_HEIGHT)));
        // Lines that do not fit are dropped from the end before centring, so the remaining ones
        // are centred as a group.
        lines.resize(std::min(lines.size(), fitting));
        // Upper edge of the group of lines, in screen pixels counted upwards. Two lines at size 20
        // in a box at y 0 and 100 high start at 50 + 24 = 74; their bottoms are at 50 and 26.
        float top = r.y + r.height / 2 + float(lines.size()) * size * LINE_HEIGHT / 2;
        for (std::string_view line : lines) {
            top -= size * LINE_HEIGHT;
            float x = r.x + (r.width - float(line.size()) * advance) / 2;
            // Centres the block vertically within its line.
            const float y = top + (size * LINE_HEIGHT - size * GLYPH_HEIGHT) / 2;
            for (char c : line) {
                // One block is drawn per byte, so a character of several bytes takes several
                // blocks. A space draws nothing but still advances.
                if (c != ' ') Fill(Box(x, y, size * GLYPH_WIDTH, size * GLYPH_HEIGHT), colour);
                x += advance;
            }
        }
    }

private:
    // The position must lie inside the picture; callers get theirs from a clipped PixelBox.
    uint8_t* Pixel(int x, int y) {
        return &picture_.rgb[(size_t(y) * size_t(picture_.width) + size_t(x)) * 3];
    }
    static uint8_t Blend(uint8_t under, uint8_t over, int alpha) {
        // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 gives 150. Alpha 0
        // returns under and 255 returns over exactly.
        return uint8_t((int(over) * alpha + int(under) * (255 - alpha) + 127) / 255);
    }

    // Held by reference, so the picture must outlive the painter.
    RgbImage& picture_;
    float scaleX_, scaleY_, screenHeight_;
};

} // namespace

RgbImage DrawCanvasPicture(const Engine& engine, int width, int height, Color background) {
    const Screen& screen = engine.screen();
    if (width <= 0 || height <= 0 || screen.width <= 0 || screen.height <= 0) return {};
    RgbImage picture{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    // The background's alpha is not used; the picture starts out opaque.
    const uint8_t base[3] = {Channel(background.r), Channel(background.g), Channel(background.b)};
    for (size_t i = 0; i < picture.rgb.size(); i += 3)
        std::copy_n(base, 3, &picture.rgb[i]);

    Painter painter(picture, float(width) / float(screen.width), float(height) / float(screen.height),
                    float(screen.height));
    // The tighter side decides, so text shrinks with whichever dimension is scarcer: a 1080x1170
    // screen gives 0.5.
    const float uiScale =
        std::min(float(screen.width) / REFERENCE_WIDTH, float(screen.height) / REFERENCE_HEIGHT);
    for (const UiElement& e : CollectUiElements(engine)) {
        const RectBox::Rect& r = e.rect;
        if (r.width <= 0 || r.height <= 0) continue;
        // The image goes first so that a text on the same object is painted over it.
        if (const auto* image = e.object->GetComponent<Image>(); image && image->enabled()) {
            const PixelBox box = painter.Box(r.x, r.y, r.width, r.height);
            const Texture* texture = image->sprite.texture.get();
            const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            // The byte count must match the size, since Textured indexes the pixels without
            // checking. A texture that fails this is drawn as a plain box in the image's colour,
            // narrowed to its fill share from the left.
            if (texture && texture->width > 0 && texture->height > 0 &&
                texture->rgba.size() == size_t(texture->width) * size_t(texture->height) * 4)
                painter.Textured(box, *texture, image->color, fill);
            else
                painter.Fill(painter.Box(r.x, r.y, r.width * fill, r.height), image->color);
        }
        if (const auto* text = e.object->GetComponent<Text>(); text && text->enabled() && !text->text.empty())
            painter.Blocks(r, text->text, text->fontSize * uiScale, text->color);
    }
    return picture;
}

} // namespace engine
