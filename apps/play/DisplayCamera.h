#pragma once
// The joining phone's camera in a window: it sees the X display the window is on (through libX11), as a
// phone held up to the screens of the desktop would, but never its own window, which is painted out
// as the phone's own screen is out of its camera's view. The host's window on the same screen is what
// it is pointed at.
#include "platform/camera/CameraPictureSource.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace dribbix::play {

/// A rectangle of the screen in pixels, top left origin.
struct ScreenRect {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
};

class DisplayCamera final : public platform::CameraPictureSource {
public:
    /// Connects to the display named by DISPLAY; null with a message in error when there is none.
    /// ownWindow gives the window's place on the screen at each picture.
    static std::unique_ptr<DisplayCamera> Open(std::function<ScreenRect()> ownWindow, std::string& error);
    ~DisplayCamera() override;
    DisplayCamera(const DisplayCamera&) = delete;
    DisplayCamera& operator=(const DisplayCamera&) = delete;

    /// The whole screen with the own window painted grey, fitted into width × height; empty (logged
    /// once) when the display refuses.
    engine::RgbImage Capture(int width, int height) override;

private:
    DisplayCamera() = default;
    void* display_ = nullptr; // Display*, kept out of this header
    std::function<ScreenRect()> ownWindow_;
    bool refusalLogged_ = false;
};

/// Paints the part of the rectangle inside the picture a flat grey.
void PaintOut(engine::RgbImage& picture, const ScreenRect& rect);

} // namespace dribbix::play
