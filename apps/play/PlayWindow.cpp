/*
 * Opens the SDL window with its OpenGL context and ImGui, and carries a frame from drawing to the
 * screen. BeginFrame binds an offscreen framebuffer as large as the drawable, the scene is drawn
 * into it, BeginUi and EndUi lay the interface over it, and Present copies the result to the
 * window and swaps. ReadPixels reads the same framebuffer, so it works before and after Present
 * alike. Open builds the parts in the order they depend on each other, and the destructor takes
 * them down in reverse.
 */
#include "apps/play/PlayWindow.h"

#include "apps/play/FontAtlasCache.h"
#include "apps/play/Gl.h"
#include "apps/play/UiFonts.h"
#include "apps/play/WindowIcon.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <cstdlib>
#include <imgui.h>

namespace dribbix::play {

std::unique_ptr<PlayWindow> PlayWindow::Open(const WindowSize& size, bool fullScreen, bool vsync,
                                             std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drawing nowhere; a game nobody can see is an error, unless
    // that driver was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        // No PlayWindow exists yet whose destructor would do this, so the video subsystem is
        // closed by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY; `dribbix sim` plays "
                "without one)";
        return nullptr;
    }
    // From here on a plain return is enough on failure: the destructor runs, releases what has
    // been set so far and closes the video subsystem.
    std::unique_ptr<PlayWindow> w(new PlayWindow());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_ES_CONTEXT ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        GL_ES_CONTEXT ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow("Dribbix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                  size.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SetWindowIcon(w->window_);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string(GL_ES_CONTEXT ? "no WebGL2 context: " : "no OpenGL 3.3 core context: ") +
                SDL_GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, which SDL_GL_CreateContext has just made
    // current.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Tells the destructor that there is an ImGui context to destroy; GetIO must not be called
    // without one.
    w->imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing of ImGui's own is saved
    io.LogFilename = nullptr;
    w->fonts_ = LoadUiFonts();
    if (!ReadyFontAtlas(*io.Fonts)) {
        error = "cannot build the interface's font atlas";
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init(GL_ES_CONTEXT ? "#version 300 es" : "#version 330 core")) {
        error = "cannot set up the interface renderer on this OpenGL";
        return nullptr;
    }
    return w;
}

PlayWindow::~PlayWindow() {
    if (imgui_) {
        // The renderer's user data is set by its Init, so it is still null when Open gave up at
        // the font atlas, and Shutdown is skipped.
        if (ImGui::GetIO().BackendRendererUserData) ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }
    // The framebuffer's parts go while the context still exists, then the context, then its
    // window.
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 PlayWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 PlayWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void PlayWindow::ToggleFullScreen() {
    // The size to return to is left to SDL: passing 0 puts the window back as it was before full
    // screen.
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void PlayWindow::PlaceAt(glm::ivec2 topLeft) {
    SDL_SetWindowPosition(window_, topLeft.x, topLeft.y);
}

glm::ivec2 PlayWindow::screenPosition() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return {x, y};
}

void PlayWindow::BeginFrame() {
    const glm::ivec2 size = drawableSize();
    // Storage is allocated again only when the drawable's size changes, for example after a resize
    // or a full screen switch. The names are made once and reused.
    if (size != framebufferSize_) {
        if (!framebuffer_) {
            glGenFramebuffers(1, &framebuffer_);
            glGenRenderbuffers(1, &colour_);
            glGenRenderbuffers(1, &depth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        framebufferSize_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size.x, size.y);
}

void PlayWindow::BeginUi(float dt) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    const glm::ivec2 size = drawableSize();
    // The interface is laid out in drawable pixels, like the engine's screen.
    io.DisplaySize = ImVec2(float(size.x), float(size.y));
    // DisplaySize already counts real pixels; a scale of 2 on a high-density display would enlarge
    // the picture a second time.
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // A second interface pass in one frame gets a tick of time, as ImGui wants time to pass.
    io.DeltaTime = dt > 0 ? dt : 1e-4f;
    ImGui::NewFrame();
}

ImDrawList& PlayWindow::UiList() {
    return *ImGui::GetBackgroundDrawList();
}

void PlayWindow::EndUi() {
    ImGui::Render();
    const glm::ivec2 size = drawableSize();
    glViewport(0, 0, size.x, size.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

engine::RgbImage PlayWindow::ReadPixels() const {
    const glm::ivec2 size = framebufferSize_;
    engine::RgbImage image;
    // Before the first BeginFrame there is nothing to read, and the image stays empty with no
    // pixels.
    if (!framebuffer_ || size.x <= 0 || size.y <= 0) return image;
    image.width = size.x;
    image.height = size.y;
    // RGBA is the one read format every context has (WebGL2 guarantees no other).
    std::vector<uint8_t> bottomUp(size_t(size.x) * size_t(size.y) * 4);
    // The caller's read binding is put back after the read, so a capture in the middle of a frame
    // does not disturb the drawing.
    GLint bound = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(bound));
    image.rgb.resize(size_t(size.x) * size_t(size.y) * 3);
    for (int y = 0; y < size.y; ++y) {
        // OpenGL's first row is the bottom one: with a height of 3, image row 0 comes from row 2
        // and row 2 from row 0. The alpha byte is dropped on the way, four bytes in and three out.
        const uint8_t* from = bottomUp.data() + size_t(size.y - 1 - y) * size_t(size.x) * 4;
        uint8_t* to = image.rgb.data() + size_t(y) * size_t(size.x) * 3;
        for (int x = 0; x < size.x; ++x, from += 4, to += 3)
            std::copy_n(from, 3, to);
    }
    return image;
}

void PlayWindow::Present() {
    if (framebuffer_) {
        // Framebuffer 0 is the window's own. The copy is one to one and reads only, so the
        // offscreen picture stays available to ReadPixels after the swap.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, framebufferSize_.x, framebufferSize_.y, 0, 0, framebufferSize_.x,
                          framebufferSize_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    SDL_GL_SwapWindow(window_);
}

} // namespace dribbix::play
