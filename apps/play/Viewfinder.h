#pragma once
// What the joining phone's camera sees, shown inside the scanner panel (over its card, under its
// controls) while the scanner runs, as a phone shows its camera picture behind a code reader's frame. It is
// the picture the scanner last handed to its decoder, so showing it costs no capture of its own; it goes into
// one texture of its own as the RGB rows it is, with no conversion and no new texture per picture.
#include "engine/ui/UiLayout.h"

#include <glm/glm.hpp>
#include <vector>

struct ImDrawList;

namespace engine {
class Engine;
}

namespace game {
class CameraQRScanner;
}

namespace dribbix::play {

class Viewfinder {
public:
    /// The panel whose controls lie over the picture.
    static constexpr const char* SCANNER_PANEL = "QRScannerMenu";

    Viewfinder() = default;
    ~Viewfinder();
    Viewfinder(const Viewfinder&) = delete;
    Viewfinder& operator=(const Viewfinder&) = delete;
    /// Takes the scanner's newest picture while it scans (into the texture: the window's GL context must be
    /// current); forgets it when the scanner stops.
    void Update(const engine::Engine& engine);
    /// Where among the elements the picture goes (right after the scanner panel's own element);
    /// elements.end() when it is not shown.
    std::vector<engine::UiElement>::const_iterator
    Place(const std::vector<engine::UiElement>& elements) const;
    /// Draws the picture over the whole screen (it has the screen's size); screen in pixels.
    void Draw(ImDrawList& list, glm::vec2 screen);

private:
    unsigned texture_ = 0;    // GL name, made at the first picture
    glm::ivec2 size_{0};      // the texture's size in pixels
    bool shown_ = false;      // a picture of the running scan is in the texture
    int pictureAttempt_ = -1; // the scanner's decode that the picture is of
};

} // namespace dribbix::play
