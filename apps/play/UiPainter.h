#pragma once
// Draws the interface model with Dear ImGui draw lists: images (coloured boxes, pictures, filled bars),
// texts, sliders, buttons that cannot be pressed yet, snapping lists clipped to their box, and the short
// animations the game fires on Animators.
#include "engine/ui/UiLayout.h"

#include <vector>

struct ImDrawList;
struct ImFont;

namespace engine {
class Engine;
}

namespace dribbix::play {

class TextureCache;

class UiPainter {
public:
    UiPainter(TextureCache& textures, ImFont* font) : textures_(textures), font_(font) {}

    /// Draws the elements in order; screen pixels become draw-list pixels with y flipped.
    void Draw(const engine::Engine& engine, const std::vector<engine::UiElement>& elements, ImDrawList& list);

private:
    TextureCache& textures_;
    ImFont* font_;
};

} // namespace dribbix::play
