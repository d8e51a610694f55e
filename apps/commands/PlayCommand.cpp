// `dribbix play`: the game in a desktop window. Built into the window front end (dribbix-play) it opens
// the window; built into dribbix it starts the front end next to it with the same command line, so that
// dribbix itself never loads the window's libraries. A build without the front end runs the start-up
// flow headless instead: the start scene, then the menu with its first-start table.
#include "apps/AppContext.h"
#include "apps/Commands.h"
#include "apps/GameSetup.h"
#include "apps/commands/NumberChecks.h"
#include "engine/core/Engine.h"
#include "game/core/SceneNames.h"

#ifdef DRIBBIX_PLAY
#include "apps/play/BotPhones.h"
#include "apps/play/DesktopPlay.h"
#include "apps/play/PlayOptions.h"
#endif

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dribbix {
#if !defined(DRIBBIX_PLAY_FRONT_END) && !defined(DRIBBIX_PLAY)
namespace {

// Launches the game without a window and turns the outcome into an exit code: 0 when the menu
// became the active scene within the limit given to RunUntil, 1 when it did not or the game could
// not be created.
int RunHeadlessStart(AppContext& context) {
    GameOptions options;
    options.command = "dribbix play";
    auto game = Game::Create(context, options);
    if (!game) return 1;
    game->Launch();
    auto& e = game->engine();
    bool atMenu = e.RunUntil([&] { return e.activeSceneName() == game::SceneNames::MENU; }, 600);
    // Lets the menu run a little after it appears. atMenu is already settled, so nothing that
    // happens here changes the exit code.
    e.Run(0.5);
    return atMenu ? 0 : 1;
}

} // namespace
#endif

// The preprocessor picks one of three bodies, and none of them uses both context and argv, hence
// the maybe_unused marks. The callbacks hold context and exitCode by reference and run while the
// command line is parsed, after this function has returned, so both must outlive the parse.
void AddPlayCommand(CLI::App& app, [[maybe_unused]] AppContext& context, int& exitCode,
                    [[maybe_unused]] char** argv) {
    auto* play = app.add_subcommand("play", "Play the game in a window");
#if defined(DRIBBIX_PLAY_FRONT_END)
    // Everything after `play`, its --help too, is the front end's to read.
    play->prefix_command();
    // Called without a name, this removes the subcommand's own help flag. With it in place, `play
    // --help` would be answered here and never reach the front end.
    play->set_help_flag();
    play->callback([&exitCode, argv] { exitCode = StartFrontEnd(argv, DRIBBIX_PLAY_FRONT_END); });
#elif defined(DRIBBIX_PLAY)
    // The window is the phone's screen; the keys and the mouse stand in for the player's hands.
    play->footer("Controls:\n"
                 "  left button: click    a tap (presses buttons)\n"
                 "  left button: drag     a finger on the screen: swipe up to throw, drag sideways to turn\n"
                 "                        the hoop while placing it\n"
                 "  W A S D or arrows     walk with the phone\n"
                 "  right button: drag    turn the phone (look around)\n"
                 "  Q / E                 lower / raise the phone\n"
                 "  Escape                the phone's back key\n"
                 "  F11                   full screen on and off\n"
                 "  F3                    frame times, objects, particles and sounds");
    // Holds the options as typed. A zero or an empty string stands for an option that was not
    // given, which the callback uses to leave the defaults of PlayOptions alone.
    struct Args {
        std::string window = "540x1170";
        bool fullScreen = false;
        std::string script;
        std::vector<std::string> screenshots;
        int64_t frames = 0;
        std::string gallery;
        std::string cameraImage;
        int bots = 0;
        int roundTime = 0;
        int fps = 0;
        std::string quality;
    };
    // Shared because the options write into these fields during the parse, when this function is
    // long over. The copy held by the callback keeps them alive until then.
    auto args = std::make_shared<Args>();
    play->add_option("--window", args->window, "Window size WIDTHxHEIGHT (default 540x1170, half a phone)");
    play->add_flag("--fullscreen", args->fullScreen, "Start in full screen (F11 switches)");
    play->add_option("--script", args->script, "Replay timed input from FILE (format in README.md)");
    // May be given several times. The texts are only collected here; the callback parses each one
    // and compares it with --frames.
    play->add_option("--screenshot-at", args->screenshots,
                     "Write a PNG of the window after frame FRAME: FRAME:PATH")
        ->take_all();
    play->add_option("--frames", args->frames, "Quit after N frames")->check(WholeNumber(0));
    // excludes looks the other option up by its name, so --script has to be added before this one,
    // and --gallery before --bots below.
    play->add_option("--gallery", args->gallery,
                     "Walk every screen in English and German and write one PNG per screen into DIR")
        ->excludes("--script");
    play->add_option("--camera-image", args->cameraImage,
                     "The phone's camera sees this PNG or PPM (a photo of a host's screen) instead of the "
                     "display the window is on");
    play->add_option("--bots", args->bots,
                     "N bot phones (1 to 3) in this game join the game you host by reading its code off "
                     "your screen, and play the rounds against you")
        ->check(WholeNumber(1, play::BotPhones::MAX_BOTS))
        ->excludes("--gallery");
    play->add_option("--round-time", args->roundTime,
                     "Seconds of each multiplayer round this window hosts, for bots or other windows "
                     "(default: the game's 60)")
        ->check(WholeNumber(1, 600));
    play->add_option("--fps", args->fps,
                     "Frames a second the window paces itself to (default: the game's own target, 30; a "
                     "script runs unpaced unless this is given)")
        ->check(WholeNumber(1, play::PlayOptions::MAX_FPS));
    play->add_option("--quality", args->quality,
                     "low draws no shadows and no soft corners, for slow machines; high draws them "
                     "(default: high, unless the first frames are too slow for it)")
        ->check(CLI::IsMember({"low", "high"}));
    AddRelayOption(*play, context);
    // Turns the typed values into PlayOptions. A bad window size or screenshot request ends with
    // exit code 2, a failed Prepare with 1, and otherwise the code is the one RunDesktopPlay
    // returns.
    play->callback([&context, &exitCode, args] {
        // Read before anything else, so that the checks and Prepare below count in a start-up time
        // measured from it.
        const auto launchedAt = std::chrono::steady_clock::now();
        play::PlayOptions options;
        std::string error;
        auto size = play::ParseWindowSize(args->window, error);
        if (!size) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            exitCode = 2;
            return;
        }
        options.window = *size;
        options.fullScreen = args->fullScreen;
        options.scriptFile = args->script;
        options.frames = args->frames;
        options.gallery = args->gallery;
        options.cameraImage = args->cameraImage;
        options.bots = args->bots;
        // The option's check starts at 1, so 0 can only mean that it was not given, and the
        // default in PlayOptions stays. The same holds for --fps.
        if (args->roundTime > 0) options.roundTime = args->roundTime;
        if (args->fps > 0) options.fps = args->fps;
        // Three outcomes: "high" sets true, "low" sets false, and without the option highQuality
        // stays untouched, which leaves the choice open.
        if (!args->quality.empty()) options.highQuality = args->quality == "high";
        for (const std::string& text : args->screenshots) {
            auto shot = play::ParseScreenshotRequest(text, error);
            if (!shot) {
                std::fprintf(stderr, "error: %s\n", error.c_str());
                exitCode = 2;
                return;
            }
            // With --frames 100 a request for frame 100 passes and one for frame 101 is refused,
            // as the run would end before it. Without a frame limit (0) any frame passes.
            // options.frames has to be set before this loop.
            if (options.frames > 0 && shot->frame > options.frames) {
                std::fprintf(stderr,
                             "error: screenshot at frame %lld comes after the last frame (--frames %lld)\n",
                             static_cast<long long>(shot->frame), static_cast<long long>(options.frames));
                exitCode = 2;
                return;
            }
            options.screenshots.push_back(*shot);
        }
        // Comes after all the checks, so a refused command line never gets as far as preparing the
        // context.
        if (!context.Prepare()) {
            exitCode = 1;
            return;
        }
        exitCode = play::RunDesktopPlay(context, options, launchedAt);
    });
#else
    play->callback([&context, &exitCode] {
        std::fprintf(stderr, "note: this build has no window; running the start-up flow headless\n");
        // RunHeadlessStart is called only once Prepare has succeeded; otherwise the command ends
        // with 1. The note goes to stderr and leaves stdout to the game.
        exitCode = context.Prepare() ? RunHeadlessStart(context) : 1;
    });
#endif
}

} // namespace dribbix
