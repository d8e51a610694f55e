// `dribbix sim adventure|freestyle`: one headless game played by a bot, deterministic for a seed (fixed
// frame time, seeded engine and services), with its summary as a table or JSON; `sim lobby` and
// `sim multiplayer`: phones of one session, in this process.
#include "apps/AppContext.h"
#include "apps/Commands.h"
#include "apps/GameSetup.h"
#include "apps/commands/NumberChecks.h"
#include "apps/sim/LobbyOverRelay.h"
#include "apps/sim/LobbyRun.h"
#include "apps/sim/MatchOverRelay.h"
#include "apps/sim/MatchSummary.h"
#include "apps/sim/MultiplayerMatch.h"
#include "apps/sim/SimBot.h"
#include "apps/sim/SimOptions.h"
#include "apps/sim/SimSummary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PlayerPrefsHandler.h"
#if DRIBBIX_PLAY
#include "apps/play/LayoutWatch.h"
#include "apps/play/PlayOptions.h"
#endif

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace dribbix {
namespace {

// What the adventure and freestyle commands collect. after and offer stay text until RunSim turns
// them into the bot's options; freestyle has no options for them, so there they keep the defaults
// given here.
struct SimArgs {
    sim::SimOptions options;
    std::string after = "menu";
    std::string offer = "decline";
    bool json = false;
    bool log = false;
    std::string screen; ///< WIDTHxHEIGHT pixels; empty: the phone's 1080x2340
    bool checkLayout = false;
    /// --seed was given; otherwise the run draws one and prints it in the summary.
    bool seedGiven = false;
};

// Joins two 32-bit draws, the first as the upper half, so that the whole 64-bit range --seed
// accepts can come up.
uint64_t RandomSeed() {
    std::random_device device;
    return (uint64_t(device()) << 32) | uint64_t(device());
}

/// A whole number that fits 64 bits unsigned; "-1" would otherwise wrap round to the largest seed.
std::string SeedText(const std::string& text) {
    // Letting only digits through also refuses signs, spaces, points and exponents.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // Two texts of 20 digits compare as text just as they do as numbers, so no conversion that
    // could overflow is needed: 18446744073709551616 is refused for its last digit. Anything
    // longer than 20 characters is refused, leading zeros included.
    if (!digits || text.size() > 20 || (text.size() == 20 && text > "18446744073709551615"))
        return "'" + text + "' is not a whole number from 0 to 18446744073709551615";
    return {};
}

// Plays one run and prints its summary. Returns 0 for a good run, 2 for an unusable --screen, and
// 1 when the game could not start or go on, a save failed or the layout check found problems. In a
// build with a separate front end, --screen and --check-layout hand the whole command line over
// before anything is prepared here.
int RunSim(AppContext& context, SimArgs& args, [[maybe_unused]] char** argv) {
#if defined(DRIBBIX_PLAY_FRONT_END)
    // The layout is measured with the window's fonts, which only the window's executable loads.
    if (args.checkLayout || !args.screen.empty()) return StartFrontEnd(argv, DRIBBIX_PLAY_FRONT_END);
#endif
    // The options' own checks have already limited both texts to the known words, so the final
    // branch stands for "menu" and anything but "accept" means decline.
    args.options.after = args.after == "proceed"  ? sim::AfterRound::Proceed
                         : args.after == "replay" ? sim::AfterRound::Replay
                                                  : sim::AfterRound::Menu;
    args.options.acceptOffer = args.offer == "accept";
    if (!context.Prepare()) return 1;
    engine::Log::SetStderr(args.log);

    // Has to happen before the game and the bot are created, since both take their seed from
    // args.options. A drawn seed thus reaches both, and the run can be repeated by passing it to
    // --seed.
    if (!args.seedGiven) args.options.seed = RandomSeed();
    // Started before Game::Create, so the wall time of a single game includes building it.
    const auto started = std::chrono::steady_clock::now();
    GameOptions gameOptions;
    gameOptions.seed = args.options.seed;
    gameOptions.command = "dribbix sim";
    auto game = Game::Create(context, gameOptions);
    if (!game) return 1;
    sim::SimBot bot(*game, args.options);
#if DRIBBIX_PLAY
    // Replaces the screen size after the game is created and before the bot's first frame. The
    // safe area becomes the full screen: 800x600 gives {0, 0, 800, 600}, with no margin for a
    // notch.
    if (!args.screen.empty()) {
        std::string error;
        const auto size = play::ParseWindowSize(args.screen, error);
        if (!size) {
            std::fprintf(stderr, "error: --screen: %s\n", error.c_str());
            return 2;
        }
        engine::Screen& screen = game->engine().screen();
        screen.width = size->width;
        screen.height = size->height;
        screen.safeArea = {0, 0, float(size->width), float(size->height)};
    }
    // Stays null without --check-layout, which the report at the end relies on. It is declared
    // outside the if because the bot's hook refers to this variable for as long as Play runs.
    std::unique_ptr<play::LayoutWatch> layout;
    if (args.checkLayout) {
        layout = std::make_unique<play::LayoutWatch>(game->engine());
        bot.afterFrame = [&layout] { layout->AfterFrame(); };
    }
#endif
    // Runs the whole game. An empty result means that it broke off, and bot.error() then holds the
    // reason.
    auto levels = bot.Play();
    if (!levels) {
        std::fprintf(stderr, "error: the game could not go on: %s\n", bot.error().c_str());
        return 1;
    }
    // With several levels the clock here would cover them all together, so each summary keeps the
    // times it came with.
    if (levels->size() == 1) {
        // One game: its wall time from the launch on, as a player waits for it.
        sim::SimSummary& summary = levels->front();
        summary.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // Milliseconds to microseconds per frame: 1500 ms over 3000 frames gives 500. With no
        // frames the value is left as it was, which avoids a division by zero.
        if (summary.frames > 0) summary.frameUs = summary.wallMs * 1000.0 / double(summary.frames);
    }
    // Printed before the checks below, so a run that ends with exit code 1 over failed saves or
    // layout problems still delivers its summary on stdout.
    const std::string text = args.json ? sim::SummaryJson(*levels) + "\n" : sim::SummaryTable(*levels);
    std::fputs(text.c_str(), stdout);
    // The game was played, but what it won was not kept: a script must not take the run for a good one.
    if (const int failed = engine::PlayerPrefs::FailedWriteCount(); failed > 0) {
        std::fprintf(stderr,
                     "error: %d save(s) of this game's progress failed; the progress shown was not stored\n",
                     failed);
        return 1;
    }
#if DRIBBIX_PLAY
    if (layout && !layout->problems().empty()) {
        for (const std::string& problem : layout->problems())
            std::fprintf(stderr, "layout: %s\n", problem.c_str());
        std::fprintf(stderr, "error: %zu layout problems\n", layout->problems().size());
        return 1;
    }
#endif
    return 0;
}

/// The options both games share.
void AddCommonOptions(CLI::App& command, AppContext& context, SimArgs& args) {
    // transform both checks the word and replaces it with the spelling in the set, so "Table" is
    // stored as "table" and later code needs to know only the lower-case names. The same goes for
    // --ball.
    command.add_option("--size", args.options.size, "Scene size")
        ->required()
        ->transform(CLI::IsMember({"table", "floor", "outdoor"}, CLI::ignore_case));
    command.add_option("--ball", args.options.ball, "The ball the bot picks (default classic)")
        ->transform(CLI::IsMember({"classic", "creamy", "ice", "toxic", "mighty", "fury"}, CLI::ignore_case));
    // A function instead of a plain binding, because the run must know whether a seed was given at
    // all: --seed 0 is a real seed and must not be replaced by a random one. SeedText judges the
    // typed text before it is converted.
    command
        .add_option_function<uint64_t>(
            "--seed",
            [&args](uint64_t seed) {
                args.options.seed = seed;
                args.seedGiven = true;
            },
            "Seed of the engine, the services and the bot (default: a random one, printed in the summary)")
        ->check(CLI::Validator(SeedText, "SEED"));
    command.add_option("--skill", args.options.skill, "How well the bot throws, 0 to 1 (default 1)")
        ->check(Number(0.0, 1.0));
    command.add_flag("--json", args.json, "Print the summary as one JSON object");
    command.add_flag("--log", args.log, "Print the game log on stderr");
    // Writes straight into the shared context, so the folder is in place when RunSim calls
    // Prepare.
    command.add_option("--data-dir", context.dataDir, "Folder of saved progress (default: as for play)")
        ->check(CheckDataDirOption);
    AddRelayOption(command, context);
#if DRIBBIX_PLAY || defined(DRIBBIX_PLAY_FRONT_END)
    // Registered only where the window's code is in this executable or in a front end beside it;
    // in a plain headless build the parser refuses both options as unknown.
    command.add_option("--screen", args.screen, "Screen size WIDTHxHEIGHT in pixels (default 1080x2340)");
    command.add_flag("--check-layout", args.checkLayout,
                     "Check every screen the bot sees: controls reachable at their centre, texts inside "
                     "their boxes and clear of each other; fails the run on a problem");
#endif
}

// Keeps a data folder of its own instead of using context.dataDir: here an empty one has a
// meaning, a temporary folder for the phones.
struct LobbyArgs {
    sim::LobbyRunOptions options;
    bool json = false;
    bool log = false;
    std::string dataDir;
    std::string transport = "memory";
};

// Runs the lobby in this process or with a process per phone and prints the summary. It works on a
// copy of the options and never prepares the context, from which it takes only the relay address.
int RunLobby(const AppContext& context, const LobbyArgs& args) {
    engine::Log::SetStderr(args.log);
    sim::LobbyRunOptions options = args.options;
    options.dataDir = args.dataDir;
    options.log = args.log;
    std::error_code error;
    // /proc/self/exe links to the running executable, which is what the phone processes are
    // started from. The overload with an error code returns an empty path on failure instead of
    // throwing.
    const sim::LobbyRunResult result =
        args.transport == "relay"
            ? sim::RunLobbyOverRelay(options, context.relay,
                                     std::filesystem::read_symlink("/proc/self/exe", error))
            : sim::RunLobbyInMemory(options);
    // A summary without phones means there is nothing to show, so only the error is printed. With
    // phones the summary comes first and an error is added after it; the exit code then follows
    // asTheRulesSay alone.
    if (result.summary.phones.empty()) {
        std::fprintf(stderr, "error: %s\n", result.error.c_str());
        return 1;
    }
    const std::string text =
        args.json ? sim::LobbySummaryJson(result.summary) + "\n" : sim::LobbySummaryTable(result.summary);
    std::fputs(text.c_str(), stdout);
    if (!result.error.empty()) std::fprintf(stderr, "error: %s\n", result.error.c_str());
    if (!result.asTheRulesSay) {
        std::fprintf(stderr, "error: not every phone ended where the rules put it\n");
        return 1;
    }
    return 0;
}

// Registers two subcommands: `lobby` for the user, and the hidden `lobby-phone`, which a relay run
// uses to start each phone as a process.
void AddLobbyCommand(CLI::App& simCommand, AppContext& context, int& exitCode) {
    auto args = std::make_shared<LobbyArgs>();
    auto* lobby = simCommand.add_subcommand(
        "lobby", "Phones meet in a multiplayer lobby: phone 1 hosts, the others scan its code and join");
    // The upper limit belongs together with the one of --index in `lobby-phone` below: raising
    // only this one would give the fifth phone's successor an index its own process refuses.
    lobby->add_option("--players", args->options.players, "Phones, the host included (2 to 5)")
        ->required()
        ->check(WholeNumber(2, 5));
    lobby->add_option("--seed", args->options.seed, "Seed of the phones, their relay and the players' hands")
        ->required()
        ->check(CLI::Validator(SeedText, "SEED"));
    lobby
        ->add_option("--transport", args->transport,
                     "How the phones meet: memory (one process, repeatable; the default) or relay (a "
                     "process a phone, through a relay on loopback)")
        ->check(CLI::IsMember({"memory", "relay"}));
    lobby->add_option("--app-version", args->options.appVersion, "The version the joining phones report")
        ->check(CLI::Validator(CheckAppVersionOption, "VERSION"));
    lobby->add_option("--qr-out", args->options.qrOut, "Write the host's code image to this PNG file");
    lobby
        ->add_option("--data-dir", args->dataDir,
                     "Phone i keeps its data in DIR/phone-i (default: a temporary "
                     "folder, removed afterwards)")
        ->check(CheckDataDirOption);
    lobby->add_flag("--json", args->json, "Print the summary as one JSON object");
    lobby->add_flag("--log", args->log, "Print the phones' log on stderr");
    AddRelayOption(*lobby, context);
    // Capturing args by value keeps the shared options alive for as long as the command exists;
    // the options above hold only references into them.
    lobby->callback([args, &context, &exitCode] { exitCode = RunLobby(context, *args); });

    // One phone of a relay run, started by the run itself.
    auto phone = std::make_shared<sim::LobbyPhoneProcessArgs>();
    // These options are the interface between a run and the phone processes it starts, so a
    // renamed or newly required one has to be changed on the starting side as well.
    auto* child = simCommand.add_subcommand("lobby-phone", "One phone of `sim lobby --transport relay`");
    child->group(""); // hidden from --help
    child->add_option("--index", phone->index)->required()->check(WholeNumber(1, 5));
    child->add_option("--seed", phone->seed)->required();
    child->add_option("--relay", phone->relay)->required();
    child->add_option("--exchange", phone->exchange)->required();
    child->add_option("--data-dir", phone->dataDir)->required()->check(CheckDataDirOption);
    child->add_option("--app-version", phone->appVersion)
        ->check(CLI::Validator(CheckAppVersionOption, "VERSION"));
    // The lower limit of 0.001 rules out a time of zero.
    child->add_option("--seconds", phone->seconds)->check(Number(0.001, 86400.0));
    child->add_flag("--log", phone->log);
    child->callback([phone, &exitCode] { exitCode = sim::RunLobbyPhoneProcess(*phone); });
}

std::string LevelNames() {
    std::string names;
    // The separator is chosen before the name is appended, so it is left out for the first level
    // only: two levels A and B give "A, B".
    for (const auto& level : game::PlayerPrefsHandler::LevelKeyTable())
        names += (names.empty() ? "" : ", ") + std::string(level.levelName);
    return names;
}

// Follows the CLI11 convention for a check: empty text accepts, any other text is the refusal. The
// comparison is exact, so a lower-case level name is refused, and the message lists the names that
// would pass.
std::string CheckLevelName(const std::string& name) {
    for (const auto& level : game::PlayerPrefsHandler::LevelKeyTable())
        if (level.levelName == name) return std::string();
    return "unknown level '" + name + "'; the levels are " + LevelNames();
}

// stall is empty unless --stall was given, and RunMatch uses that to refuse it without
// --processes.
struct MatchArgs {
    sim::MatchOptions options;
    bool json = false;
    bool log = false;
    bool processes = false;
    std::optional<sim::MatchStall> stall;
};

/// PHONE:AFTER:SECONDS, a phone of the match (1 the host) and two lengths in seconds.
std::optional<sim::MatchStall> ParseStall(const std::string& text) {
    // The trailing %c is there to catch leftovers: "2:1.5:3" converts exactly three fields, while
    // "2:1.5:3x" also fills extra, returns 4 and is refused. The comparisons are negated so that a
    // NaN, which %lf accepts, fails them too. The delay may be 0, the length of the freeze may
    // not.
    sim::MatchStall stall;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d:%lf:%lf%c", &stall.phone, &stall.afterSeconds, &stall.seconds,
                    &extra) != 3 ||
        stall.phone < 1 || stall.phone > 4 || !(stall.afterSeconds >= 0 && stall.afterSeconds <= 3600) ||
        !(stall.seconds > 0 && stall.seconds <= 600))
        return std::nullopt;
    return stall;
}

// Checks which options go together, plays the match in this process or over phone processes,
// prints the summary and then judges it. Returns 2 for options that contradict each other and 1
// for a match that broke off, lost saves or shows faults.
int RunMatch(AppContext& context, MatchArgs& args) {
    if (!context.Prepare()) return 1;
    engine::Log::SetStderr(args.log);
    args.options.dataDir = context.dataDir;
    args.options.relayAddress = context.relay;
    // Overrides --transport, even an explicit "memory". It has to come before the test of
    // --latency and --loss below, so that these are refused together with --processes as well.
    if (args.processes) args.options.transport = "relay";
    if (args.stall && !args.processes) {
        std::fprintf(stderr, "error: --stall freezes a phone's process (--processes)\n");
        return 2;
    }
    if (args.options.transport == "relay" &&
        (args.options.latencySeconds > 0 || args.options.lossShare > 0)) {
        std::fprintf(stderr,
                     "error: --latency and --loss shape the in-memory relay only (--transport memory)\n");
        return 2;
    }
    std::optional<sim::MatchSummary> summary;
    if (args.processes) {
        std::error_code error;
        // This path can deliver an error and a summary at once. The error is printed either way,
        // but only the lack of a summary ends the run here; otherwise the match is shown and
        // judged like any other.
        sim::MatchRunResult run = sim::RunMatchOverRelay(
            args.options, context.relay, std::filesystem::read_symlink("/proc/self/exe", error), args.stall);
        if (!run.error.empty())
            std::fprintf(stderr, "error: the match could not go on: %s\n", run.error.c_str());
        if (!run.summary) return 1;
        summary = std::move(run.summary);
    } else {
        // The phones share this process. ready() has to be asked before Play, because the
        // constructor can fail and leaves its reason in error().
        sim::MultiplayerMatch match(args.options);
        if (!match.ready()) {
            std::fprintf(stderr, "error: %s\n", match.error().c_str());
            return 1;
        }
        summary = match.Play();
        if (!summary) {
            std::fprintf(stderr, "error: the match could not go on: %s\n", match.error().c_str());
            return 1;
        }
    }
    const std::string text =
        args.json ? sim::MatchSummaryJson(*summary) + "\n" : sim::MatchSummaryTable(*summary);
    std::fputs(text.c_str(), stdout);
    if (const int failed = engine::PlayerPrefs::FailedWriteCount(); failed > 0) {
        std::fprintf(stderr, "error: %d save(s) of the phones' progress failed\n", failed);
        return 1;
    }
    // A match that ran to its end can still have gone wrong; the exit code says so.
    const std::vector<std::string> faults = sim::MatchFaults(*summary, args.options.rounds);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "error: %s\n", fault.c_str());
    return faults.empty() ? 0 : 1;
}

// Registers the user's `multiplayer` command and the hidden `match-phone` that a run with
// --processes starts for each phone.
void AddMatchCommand(CLI::App& simCommand, AppContext& context, int& exitCode) {
    auto args = std::make_shared<MatchArgs>();
    // A reference into the shared args, not a copy. The options and the --latency function write
    // through it later, which works because the command's callback holds args alive.
    sim::MatchOptions& m = args->options;
    auto* match = simCommand.add_subcommand(
        "multiplayer", "A multiplayer match of bot phones in this process, from the menu back to the menu");
    match->add_option("--players", m.players, "Phones, the host included (2 to 4)")
        ->required()
        ->check(WholeNumber(2, 4));
    match->add_option("--rounds", m.rounds, "Rounds played")->required()->check(WholeNumber(1, 20));
    match->add_option("--seed", m.seed, "Seed of the phones and their bots")
        ->required()
        ->check(CLI::Validator(SeedText, "SEED"));
    match->add_option("--round-time", m.roundTime, "Seconds of one round (default: the game's 60)")
        ->check(WholeNumber(0, 600));
    match->add_option("--level", m.level, "The level the host picks (default LEVEL_CLASSIC)")
        ->check(CheckLevelName);
    match->add_option("--size", m.size, "Scene size the host picks (default outdoor)")
        ->transform(CLI::IsMember({"table", "floor", "outdoor"}, CLI::ignore_case));
    match
        ->add_option("--transport", m.transport,
                     "memory: an in-memory relay (the default); relay: the relay of --relay, or this "
                     "machine's")
        ->check(CLI::IsMember({"memory", "relay"}));
    // The limits apply to the milliseconds as typed, the stored value is in seconds: 250 becomes
    // 0.25, and the largest delay is 2 seconds.
    match
        ->add_option_function<double>(
            "--latency", [&m](double ms) { m.latencySeconds = ms / 1000.0; },
            "One-way delay of every datagram, milliseconds (memory only)")
        ->check(Number(0.0, 2000.0));
    match->add_option("--loss", m.lossShare, "Share of unreliable datagrams lost, 0 to 1 (memory only)")
        ->check(Number(0.0, 1.0));
    match->add_flag("--processes", args->processes,
                    "Each phone a process of its own, in real time, through the relay of --relay or one "
                    "this run serves on a free loopback port");
    // The text is parsed twice: the check below runs first and refuses what ParseStall cannot
    // read, so the function here only sees text that gives a value.
    match
        ->add_option_function<std::string>(
            "--stall", [args](const std::string& text) { args->stall = ParseStall(text); },
            "PHONE:AFTER:SECONDS: freeze that phone's process (1 the host) for SECONDS, AFTER seconds from "
            "its first throw (--processes)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return ParseStall(text) ? std::string() : "'" + text + "' is not PHONE:AFTER:SECONDS";
            },
            "PHONE:AFTER:SECONDS"));
    match->add_flag("--json", args->json, "Print the summary as one JSON object");
    match->add_flag("--log", args->log, "Print the game log on stderr");
    // Unlike the lobby's option of the same name, this one writes into the shared context;
    // RunMatch copies it into the match's options after Prepare.
    match->add_option("--data-dir", context.dataDir, "Phone i keeps its data in DIR/phone-i")
        ->check(CheckDataDirOption);
    AddRelayOption(*match, context);
    match->callback([args, &context, &exitCode] { exitCode = RunMatch(context, *args); });

    // One phone of a match of processes, started by the run itself.
    auto phone = std::make_shared<sim::MatchPhoneProcessArgs>();
    sim::MatchOptions& o = phone->options;
    auto* child = simCommand.add_subcommand("match-phone", "One phone of `sim multiplayer --processes`");
    child->group(""); // hidden from --help
    // The limit of 4 recurs in --players, here and above, and in ParseStall; the places have to
    // change together.
    child->add_option("--index", phone->index)->required()->check(WholeNumber(1, 4));
    child->add_option("--players", o.players)->required()->check(WholeNumber(2, 4));
    child->add_option("--rounds", o.rounds)->required()->check(WholeNumber(1, 20));
    child->add_option("--seed", o.seed)->required();
    child->add_option("--round-time", o.roundTime)->check(WholeNumber(0, 600));
    child->add_option("--level", o.level)->check(CheckLevelName);
    // A plain check with exact names is enough here: the transform of the user's --size has
    // already brought the word to lower case.
    child->add_option("--size", o.size)->check(CLI::IsMember({"table", "floor", "outdoor"}));
    child->add_option("--relay", phone->relay)->required();
    child->add_option("--exchange", phone->exchange)->required();
    child->add_option("--data-dir", phone->dataDir)->required()->check(CheckDataDirOption);
    child->add_flag("--log", phone->log);
    child->callback([phone, &exitCode] {
        // A phone in a process of its own can only meet the others through a relay, so the
        // transport is fixed here and not offered as an option.
        phone->options.transport = "relay";
        exitCode = sim::RunMatchPhoneProcess(*phone);
    });
}

} // namespace

// Adds `sim` with its games. argv is passed on to the adventure and freestyle callbacks alone,
// because RunSim may have to start the front end with the same command line.
void AddSimCommand(CLI::App& app, AppContext& context, int& exitCode, char** argv) {
    auto* simCommand = app.add_subcommand("sim", "Headless games played by a bot, with a summary");
    // Exactly one subcommand must follow, so a bare `sim` is refused and only one of the callbacks
    // below sets exitCode.
    simCommand->require_subcommand(1);

    // Each of the two games gets its own SimArgs, so the defaults and values of one never reach
    // the other, although AddCommonOptions registers the same names for both.
    auto adventureArgs = std::make_shared<SimArgs>();
    auto* adventure =
        simCommand->add_subcommand("adventure", "Adventure levels, from the start scene to their results");
    adventure->add_option("--level", adventureArgs->options.level, "The level to play, e.g. LEVEL_CLASSIC")
        ->required()
        ->check(CheckLevelName);
    adventure
        ->add_option("--after", adventureArgs->after,
                     "What the bot presses on the results panel (proceed: the next level after a success, "
                     "the menu after a fail)")
        ->check(CLI::IsMember({"proceed", "replay", "menu"}));
    adventure->add_option("--offer", adventureArgs->offer, "How the bot answers the extra-time video offer")
        ->check(CLI::IsMember({"accept", "decline"}));
    adventure
        ->add_option("--levels", adventureArgs->options.levels,
                     "Levels played in a row from --level, each through the Next level button (default 1)")
        ->check(WholeNumber(1, 15));
    AddCommonOptions(*adventure, context, *adventureArgs);
    adventure->callback([&context, &exitCode, adventureArgs, argv] {
        // The mode is not an option; it follows from the subcommand, and is set just before RunSim
        // hands the options to the bot.
        adventureArgs->options.mode = sim::SimMode::Adventure;
        exitCode = RunSim(context, *adventureArgs, argv);
    });

    auto freeStyleArgs = std::make_shared<SimArgs>();
    // Has no --level, --after or --offer, so these keep their defaults; the length of the game is
    // given by the required number of throws.
    auto* freeStyle = simCommand->add_subcommand("freestyle", "Free Style on the first Classic hoop");
    freeStyle->add_option("--throws", freeStyleArgs->options.throws, "Balls the bot throws")
        ->required()
        ->check(WholeNumber(1, 10000));
    AddCommonOptions(*freeStyle, context, *freeStyleArgs);
    freeStyle->callback([&context, &exitCode, freeStyleArgs, argv] {
        freeStyleArgs->options.mode = sim::SimMode::FreeStyle;
        exitCode = RunSim(context, *freeStyleArgs, argv);
    });
    AddLobbyCommand(*simCommand, context, exitCode);
    AddMatchCommand(*simCommand, context, exitCode);
}

} // namespace dribbix
