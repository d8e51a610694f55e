#pragma once
// `dribbix play` with a window: the whole single-player game on the desktop.
#include "apps/play/PlayOptions.h"

#include <chrono>

namespace dribbix {
struct AppContext;
}

namespace dribbix::play {

/// Opens the window and plays until it closes, or walks the gallery when options.gallery names a
/// folder; the process exit code. Errors (no display, a bad script) are printed on stderr.
int RunDesktopPlay(const AppContext& context, const PlayOptions& options,
                   std::chrono::steady_clock::time_point launchedAt);

} // namespace dribbix::play
