/*
 * Turns the camera image the QR scanner holds into a texture and paints it across the screen while
 * scanning is on. Update has to run first, since it sets or clears the picture the other two
 * methods rely on. Place then finds the point in the element order where Draw belongs.
 */
#include "apps/play/Viewfinder.h"

#include "apps/play/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/CameraQRScanner.h"

#include <algorithm>
#include <imgui.h>
#include <iterator>

namespace dribbix::play {

void Viewfinder::Update(const engine::Engine& engine) {
    const game::CameraQRScanner* scanner = engine.FindObjectOfType<game::CameraQRScanner>();
    if (!scanner || !scanner->scanQR || !scanner->color32.wellFormed()) {
        picture_.reset();
        // Without this reset, a scanner that resumes at an unchanged attempt count would match the
        // test below and leave the picture empty.
        pictureAttempt_ = -1;
        return;
    }
    if (scanner->decodeAttempts() == pictureAttempt_) return;
    // The decoder only reads this copy while it runs; the scanner writes it on the main loop alone.
    const engine::RgbImage& rgb = scanner->color32;
    auto texture = std::make_shared<engine::Texture>();
    texture->name = "camera picture";
    texture->width = rgb.width;
    texture->height = rgb.height;
    // Fills every alpha byte with 255; the loop then overwrites just the colours, so pixel 2 goes
    // from source bytes 6-8 to bytes 8-10.
    texture->rgba.resize(size_t(rgb.width) * size_t(rgb.height) * 4, 255);
    for (size_t i = 0, n = size_t(rgb.width) * size_t(rgb.height); i < n; ++i)
        std::copy_n(rgb.rgb.data() + i * 3, 3, texture->rgba.data() + i * 4);
    picture_ = std::move(texture);
    pictureAttempt_ = scanner->decodeAttempts();
}

std::vector<engine::UiElement>::const_iterator
Viewfinder::Place(const std::vector<engine::UiElement>& elements) const {
    if (!picture_) return elements.end();
    const auto panel = std::find_if(elements.begin(), elements.end(), [](const engine::UiElement& e) {
        return e.object->name() == SCANNER_PANEL;
    });
    // Over the panel's own card, under its title, frame and buttons.
    return panel == elements.end() ? panel : std::next(panel);
}

void Viewfinder::Draw(ImDrawList& list, glm::vec2 screen) {
    const unsigned texture = textures_.Get(picture_, false);
    if (!texture) return;
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), ImVec2(0, 0),
                  ImVec2(screen.x, screen.y));
}

} // namespace dribbix::play
