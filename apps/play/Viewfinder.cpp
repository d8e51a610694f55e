/*
 * Copies the QR scanner's latest camera picture into one GL texture and draws it across the
 * screen. Update fills the texture and sets shown_, which Place and Draw both check, so it has to
 * run before them in a frame. Place only picks the position among the elements; Draw adds the
 * image to the list.
 */
#include "apps/play/Viewfinder.h"

#include "apps/play/Gl.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/CameraQRScanner.h"

#include <algorithm>
#include <imgui.h>
#include <iterator>

namespace dribbix::play {

// Needs the GL context current when a texture was made; a name of 0 means none was.
Viewfinder::~Viewfinder() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void Viewfinder::Update(const engine::Engine& engine) {
    const game::CameraQRScanner* scanner = engine.FindObjectOfType<game::CameraQRScanner>();
    // Resetting the attempt to -1 makes the next scan upload its first picture even if the
    // scanner's counter has not moved since. The texture and size_ stay, so a restart at the same
    // size reuses the storage.
    if (!scanner || !scanner->scanQR || !scanner->color32.wellFormed()) {
        shown_ = false;
        pictureAttempt_ = -1;
        return;
    }
    // An unchanged attempt count means the texture already holds this picture, so the upload is
    // skipped.
    if (scanner->decodeAttempts() == pictureAttempt_) return;
    // The decoder only reads this copy while it runs; the scanner writes it on the main loop alone.
    const engine::RgbImage& rgb = scanner->color32;
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows of 3-byte pixels are not padded
    // Storage is allocated only when the size changes. A first 640 × 480 picture differs from the
    // initial 0 × 0 and goes through glTexImage2D; the next one of that size just overwrites the
    // pixels.
    if (size_ != glm::ivec2(rgb.width, rgb.height)) {
        size_ = {rgb.width, rgb.height};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, rgb.width, rgb.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     rgb.rgb.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rgb.width, rgb.height, GL_RGB, GL_UNSIGNED_BYTE,
                        rgb.rgb.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    shown_ = true;
    pictureAttempt_ = scanner->decodeAttempts();
}

std::vector<engine::UiElement>::const_iterator
Viewfinder::Place(const std::vector<engine::UiElement>& elements) const {
    if (!shown_) return elements.end();
    const auto panel = std::find_if(elements.begin(), elements.end(), [](const engine::UiElement& e) {
        return e.object->name() == SCANNER_PANEL;
    });
    // Over the panel's own card, under its title, frame and buttons.
    return panel == elements.end() ? panel : std::next(panel);
}

void Viewfinder::Draw(ImDrawList& list, glm::vec2 screen) {
    if (!shown_) return;
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture_)), ImVec2(0, 0),
                  ImVec2(screen.x, screen.y));
}

} // namespace dribbix::play
