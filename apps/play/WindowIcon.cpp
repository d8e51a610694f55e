/*
 * Decodes the PNG embedded in the executable to RGBA pixels, wraps them in an SDL surface and
 * hands that to the window. Either step failing logs a warning and leaves the window's icon
 * untouched.
 */
#include "apps/play/WindowIcon.h"

#include "engine/core/Log.h"
#include "engine/render/PictureFile.h"

#include <SDL.h>
#include <cstddef>
#include <string>
#include <string_view>

namespace dribbix::play {

// Written by the build from packaging/dribbix.png.
extern const unsigned char WINDOW_ICON_PNG[];
extern const std::size_t WINDOW_ICON_PNG_SIZE;

void SetWindowIcon(SDL_Window* window) {
    std::string error;
    auto icon = engine::DecodePngRgba(
        std::string_view(reinterpret_cast<const char*>(WINDOW_ICON_PNG), WINDOW_ICON_PNG_SIZE), error);
    if (!icon) {
        engine::Log::Warning("The window's icon cannot be read: " + error);
        return;
    }
    // The surface borrows the decoded pixels instead of copying them, so icon must outlive it. The
    // pitch is four bytes per pixel: a 64 pixel wide icon has rows of 256 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height,
                                                              32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine::Log::Warning(std::string("The window's icon cannot be set: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface); // SDL keeps a copy
    SDL_FreeSurface(surface);
}

} // namespace dribbix::play
