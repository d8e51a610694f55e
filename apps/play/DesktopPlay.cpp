#include "apps/play/DesktopPlay.h"

#include "apps/AppContext.h"
#include "apps/GameSetup.h"
#include "apps/play/AudioOutput.h"
#include "apps/play/DesktopGame.h"
#include "apps/play/PlayWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>

namespace dribbix::play {
namespace {

int Play(const AppContext& context, const PlayOptions& options,
         std::chrono::steady_clock::time_point launchedAt) {
    std::optional<InputScript> script;
    if (!options.scriptFile.empty()) {
        std::string error;
        script = LoadInputScript(options.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 2;
        }
    }

    std::string error;
    // Scripted runs draw as fast as they can; a player gets the display's pace.
    auto window = PlayWindow::Open(options.window, options.fullScreen, !script && options.frames == 0, error);
    if (!window) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    GameOptions gameOptions;
    gameOptions.windowed = true; // the player watches and closes the ad videos
    gameOptions.command = "dribbix play";
    if (!script) gameOptions.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    auto game = Game::Create(context, gameOptions);
    if (!game) return 1;

    AudioOutput audio;
    audio.Open();
    DesktopGame desktop(game->engine(), *window, audio, options, std::move(script), launchedAt);
    game->Launch();
    const int code = desktop.Run();

    const RunFigures& f = desktop.figures();
    const std::string menu =
        f.menuAfterMs < 0 ? "never shown" : std::to_string(int(f.menuAfterMs + 0.5)) + " ms after launch";
    char summary[256];
    std::snprintf(
        summary, sizeof summary,
        "play: %lld frames at %dx%d; median frame %.2f ms (logic %.2f ms, drawing %.2f ms); menu %s",
        static_cast<long long>(f.frames), window->drawableSize().x, window->drawableSize().y, f.medianFrameMs,
        f.medianLogicMs, f.medianDrawMs, menu.c_str());
    engine::Log::Info(summary);
    std::printf("%s\n", summary);
    return code;
}

} // namespace

int RunDesktopPlay(const AppContext& context, const PlayOptions& options,
                   std::chrono::steady_clock::time_point launchedAt) {
    const int code = Play(context, options, launchedAt);
    SDL_Quit(); // after the window, the sound and the game are gone
    return code;
}

} // namespace dribbix::play
