#include "apps/play/DesktopPlay.h"

#include "apps/AppContext.h"
#include "apps/GameSetup.h"
#include "apps/play/AudioOutput.h"
#include "apps/play/BotPhones.h"
#include "apps/play/DesktopGame.h"
#include "apps/play/DisplayCamera.h"
#include "apps/play/GalleryScript.h"
#include "apps/play/PlayWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/PictureFile.h"
#include "game/multiplayer/MultiPlayerGamePlayController.h"
#include "platform/desktop/camera/StillCamera.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace dribbix::play {
namespace {

using Clock = std::chrono::steady_clock;

/// The phone's camera: the still picture when one was given, else the display the window is on.
std::unique_ptr<platform::CameraPictureSource> OpenCamera(PlayWindow& window,
                                                          std::optional<engine::RgbImage> stillPicture) {
    if (stillPicture) return std::make_unique<platform::StillCamera>(std::move(*stillPicture));
    std::string error;
    auto camera = DisplayCamera::Open(
        [&window] {
            // Asked again at each picture, so a window that has been moved is still the part
            // painted out. The captured reference means the window must outlive the camera.
            return ScreenRect{window.screenPosition(), window.windowSize()};
        },
        error);
    // Without it the code scanner reads the window's own picture.
    if (!camera) engine::Log::Warning(error);
    // Null is not fatal: PlayOnce then gives the engine no camera service.
    return camera;
}

/// One game in the open window until it ends; prints the closing line with the frame figures.
int PlayOnce(PlayWindow& window, const AppContext& context, const PlayOptions& options,
             std::optional<InputScript> script, const GameOptions& gameOptions, Clock::time_point launchedAt,
             std::optional<engine::RgbImage> stillPicture = std::nullopt, BotPhones* bots = nullptr) {
    // Made before the game and gone after it: the game's scanner holds it as a service.
    const auto camera = OpenCamera(window, std::move(stillPicture));
    auto game = Game::Create(context, gameOptions);
    if (!game) return 1;
    if (camera) game->engine().ProvideService<platform::CameraPictureSource>(camera.get());
    AudioOutput audio;
    audio.Open();
    DesktopGame desktop(game->engine(), window, audio, options, std::move(script), launchedAt);
    game->Launch();
    if (bots) {
        bots->Follow(*game);
        bots->Launch();
    }
    // The round's length is a scene value; the host's clock, this window's when it hosts, decides it.
    engine::Engine& engine = game->engine();
    desktop.afterStep = [bots, &engine, roundTime = options.roundTime](float dt) {
        if (roundTime)
            if (auto* round = engine.FindObjectOfType<game::MultiPlayerGamePlayController>(true))
                round->totalTime = *roundTime;
        if (bots) bots->Step(dt);
    };
    const int code = desktop.Run();

    const RunFigures& f = desktop.figures();
    const std::string menu =
        f.menuAfterMs < 0 ? "never shown" : std::to_string(int(f.menuAfterMs + 0.5)) + " ms after launch";
    char summary[256];
    std::snprintf(
        summary, sizeof summary,
        "play: %lld frames at %dx%d; median frame %.2f ms (logic %.2f ms, drawing %.2f ms); menu %s",
        static_cast<long long>(f.frames), window.drawableSize().x, window.drawableSize().y, f.medianFrameMs,
        f.medianLogicMs, f.medianDrawMs, menu.c_str());
    engine::Log::Info(summary);
    std::printf("%s\n", summary);
    return code;
}

int Play(const AppContext& context, const PlayOptions& options, Clock::time_point launchedAt) {
    std::optional<InputScript> script;
    // Script and picture are read first, so a wrong path ends the command before a window appears.
    if (!options.scriptFile.empty()) {
        std::string error;
        script = LoadInputScript(options.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 2;
        }
    }
    std::optional<engine::RgbImage> stillPicture;
    if (!options.cameraImage.empty()) {
        std::string error;
        stillPicture = engine::ReadPictureFile(options.cameraImage, error);
        if (!stillPicture) {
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
    // A player's game takes its seed from the clock; a scripted one keeps the default seed.
    if (!script) gameOptions.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    // The bots read the window's picture, and the player's game talks to them: the window outlives
    // them, they outlive the game.
    std::unique_ptr<BotPhones> bots;
    if (options.bots > 0) {
        // Created once the seed is settled, because the bots get the same one, and before
        // PlayOnce, because ShareWith changes the options the game is created from.
        bots = BotPhones::Create(
            context, options.bots, gameOptions.seed, options.roundTime,
            [&window] { return window->ReadPixels(); }, error);
        if (!bots) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 1;
        }
        bots->ShareWith(gameOptions);
    }
    return PlayOnce(*window, context, options, std::move(script), gameOptions, launchedAt,
                    std::move(stillPicture), bots.get());
}

// A fresh folder for one gallery language's progress, so each starts as a first start.
std::optional<std::filesystem::path> FreshDataFolder(const std::string& language) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("dribbix-gallery-" + language + "-XXXXXX"));
    // mkdtemp replaces the six X in place and creates the folder, so pattern holds the real name
    // afterwards.
    if (!mkdtemp(pattern.data())) return std::nullopt;
    return std::filesystem::path(pattern);
}

int Gallery(const AppContext& context, const PlayOptions& options, Clock::time_point launchedAt) {
    std::vector<InputScript> walks;
    std::string error;
    for (size_t i = 0; i < GALLERY_WALKS.size(); ++i) {
        auto walk = ParseInputScript(GALLERY_WALKS[i].script, "gallery part " + std::to_string(i + 1), error);
        if (!walk) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 2;
        }
        walks.push_back(std::move(*walk));
    }
    auto window = PlayWindow::Open(options.window, options.fullScreen, false, error);
    if (!window) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    for (const char* language : GALLERY_LANGUAGES) {
        const std::filesystem::path folder = std::filesystem::path(options.gallery) / language;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "error: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
            return 1;
        }
        const auto data = FreshDataFolder(language);
        if (!data) {
            std::fprintf(stderr, "error: cannot create a data folder for the gallery\n");
            return 1;
        }
        AppContext galleryContext = context;
        galleryContext.dataDir = data->string();
        galleryContext.remoteSettingsFile = (*data / "remote_settings.json").string();
        PlayOptions run = options;
        run.screenshotFolder = folder.string();
        run.roundTime = GALLERY_ROUND_TIME;
        run.frames = GALLERY_MAX_FRAMES;
        GameOptions gameOptions;
        gameOptions.windowed = true;
        gameOptions.command = "dribbix play --gallery";
        gameOptions.language = language;
        int code = 0;
        for (size_t i = 0; i < walks.size() && code == 0; ++i) {
            std::printf("gallery: %s, part %zu of %zu, into %s\n", language, i + 1, walks.size(),
                        folder.c_str());
            // Each part is a launch of its own; only the first is timed from the command's start.
            const bool first = language == GALLERY_LANGUAGES.front() && i == 0;
            GameOptions partOptions = gameOptions;
            std::unique_ptr<BotPhones> bots;
            if (GALLERY_WALKS[i].bots > 0) {
                bots = BotPhones::Create(
                    galleryContext, GALLERY_WALKS[i].bots, partOptions.seed, GALLERY_ROUND_TIME,
                    [&window] { return window->ReadPixels(); }, error);
                if (!bots) {
                    std::fprintf(stderr, "error: %s\n", error.c_str());
                    return 1;
                }
                bots->ShareWith(partOptions);
            }
            code = PlayOnce(*window, galleryContext, run, walks[i], partOptions,
                            first ? launchedAt : Clock::now(), std::nullopt, bots.get());
        }
        std::filesystem::remove_all(*data, ec);
        if (code != 0) return code;
    }
    return 0;
}

} // namespace

int RunDesktopPlay(const AppContext& context, const PlayOptions& options, Clock::time_point launchedAt) {
    const int code =
        options.gallery.empty() ? Play(context, options, launchedAt) : Gallery(context, options, launchedAt);
    SDL_Quit(); // after the window, the sound and the game are gone
    return code;
}

} // namespace dribbix::play
