#pragma once
// The game's icon on its window: the same picture the installed tree puts in the desktop's icon theme,
// carried inside the executable so that a window from the build tree shows it too.
struct SDL_Window;

namespace dribbix::play {

/// Sets the icon on the window; a picture that cannot be read is logged and the window keeps none.
void SetWindowIcon(SDL_Window* window);

} // namespace dribbix::play
