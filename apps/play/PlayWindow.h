#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context and Dear ImGui for drawing the interface.
// Portrait, phone-shaped; F11 switches full screen.
#include "apps/play/PlayOptions.h"
#include "apps/play/UiFonts.h"
#include "engine/render/FrameCapture.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;
struct ImDrawList;

namespace dribbix::play {

class PlayWindow {
public:
    /// Opens the window; null with a message in error when there is no display or no OpenGL 3.3.
    static std::unique_ptr<PlayWindow> Open(const WindowSize& size, bool fullScreen, bool vsync,
                                            std::string& error);
    PlayWindow(const PlayWindow&) = delete;
    PlayWindow& operator=(const PlayWindow&) = delete;
    ~PlayWindow();

    SDL_Window* sdl() const { return window_; }
    /// Pixels drawn (the engine's screen).
    glm::ivec2 drawableSize() const;
    /// Size in window coordinates, as mouse events report them.
    glm::ivec2 windowSize() const;
    void ToggleFullScreen();
    /// Moves the window so that its top left lies at that pixel of the screen.
    void PlaceAt(glm::ivec2 topLeft);
    /// Where the window's picture lies on the screen, pixels from the screen's top left.
    glm::ivec2 screenPosition() const;

    /// Starts a frame: drawing goes to an offscreen picture of the drawable's size, which stays readable
    /// until the next frame (the game's screen captures and the screenshots read it).
    void BeginFrame();
    /// Starts the interface drawing of the frame; dt in seconds.
    void BeginUi(float dt);
    /// The list the interface model is drawn into (under the ImGui windows).
    ImDrawList& UiList();
    /// The text face (toasts, overlays).
    ImFont* font() const { return fonts_.text; }
    const UiFonts& fonts() const { return fonts_; }
    /// Draws the interface over the 3D picture.
    void EndUi();
    /// The last drawn frame, top row first; empty before the first.
    engine::RgbImage ReadPixels() const;
    /// Shows the drawn frame in the window.
    void Present();

private:
    PlayWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    UiFonts fonts_;
    bool imgui_ = false;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    glm::ivec2 framebufferSize_{0};
};

} // namespace dribbix::play
