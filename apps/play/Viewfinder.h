#pragma once
// What the joining phone's camera sees, shown inside the scanner panel (over its card, under its
// controls) while the scanner runs, as a phone shows its camera picture behind a code reader's frame. It is
// the picture the scanner last handed to its decoder, so showing it costs no capture of its own.
#include "engine/ui/UiLayout.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

struct ImDrawList;

namespace engine {
class Engine;
struct Texture;
} // namespace engine

namespace game {
class CameraQRScanner;
}

namespace dribbix::play {

class TextureCache;

class Viewfinder {
public:
    /// The panel whose controls lie over the picture.
    static constexpr const char* SCANNER_PANEL = "QRScannerMenu";

    explicit Viewfinder(TextureCache& textures) : textures_(textures) {}
    /// Takes the scanner's newest picture while it scans; forgets it when the scanner stops.
    void Update(const engine::Engine& engine);
    /// Where among the elements the picture goes (right after the scanner panel's own element);
    /// elements.end() when it is not shown.
    std::vector<engine::UiElement>::const_iterator
    Place(const std::vector<engine::UiElement>& elements) const;
    /// Draws the picture over the whole screen (it has the screen's size); screen in pixels.
    void Draw(ImDrawList& list, glm::vec2 screen);

private:
    TextureCache& textures_;
    std::shared_ptr<engine::Texture> picture_;
    int pictureAttempt_ = -1; // the scanner's decode that the picture is of
};

} // namespace dribbix::play
