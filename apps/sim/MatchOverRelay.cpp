/*
 * Plays a match with every phone in a process of its own: the parent starts the phones, hands them
 * a relay address and an exchange folder, and gathers what they print. In a phone's process the
 * bot decides, the simulated hand applies its pose and the engine steps, one frame at a time in
 * real time. The host's process writes its lobby picture to the folder, where the joining phones'
 * cameras read it. Reports are text lines led by a keyword, so the phone's printing and the
 * parent's parsing must change together. The summary goes last, since the parent stops waiting
 * once it has one from every phone.
 */
#include "apps/sim/MatchOverRelay.h"

#include "apps/AppContext.h"
#include "apps/GameSetup.h"
#include "apps/sim/LinkWatch.h"
#include "apps/sim/MatchBot.h"
#include "apps/sim/PhoneProcess.h"
#include "apps/sim/ScreenExchange.h"
#include "apps/sim/SharedAnchorDriver.h"
#include "apps/sim/SimPhone.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasPicture.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PhoneContext.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/SceneNames.h"
#include "platform/desktop/ar/SimulatedRoom.h"
#include "platform/desktop/camera/SimulatedPhoneCamera.h"
#include "platform/desktop/device/DesktopDevice.h"
#include "platform/net/NetworkLayer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace dribbix::sim {
namespace {

using Clock = std::chrono::steady_clock;
using H = game::PlayerPrefsHandler;

// How often the host puts its screen's picture out while its lobby shows the code, seconds.
constexpr double SCREEN_EVERY = 0.25;
// Wall seconds past the match's own length after which the run stops waiting for its phones.
constexpr double RUN_MARGIN_SECONDS = 180.0;

// Flushed at once because output to a pipe is buffered in blocks: the parent times a stall from
// the moment it reads "playing" and would otherwise get the line late.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The longest a phone may go without getting a step further: a round with its countdown, settling and
/// results, and a stall it rides out.
double StuckAfterSeconds(const MatchOptions& options) {
    // Without a round time this gives 2 * 60 + 60 = 180 s; rounds of 30 s give 120 s. The steady
    // clock runs on while a process is stopped, so a stall counts towards the limit.
    return 2.0 * double(options.roundTime.value_or(60)) + 60.0;
}

} // namespace

// Returns 1 when the data folder or the game cannot be made, so no summary is printed. A bot that
// gets stuck still ends in 0 and is told by its "stuck" line.
int RunMatchPhoneProcess(const MatchPhoneProcessArgs& args) {
    engine::Log::SetStderr(args.log);
    const MatchOptions& options = args.options;
    // Phones are numbered from 1 on the command line and from 0 in the bot, where 0 is the host.
    const int index = args.index - 1;
    const std::string name = "Phone " + std::to_string(args.index);
    game::PhoneContext context;
    // Locals are destroyed in reverse order, so the context and its scope outlast the app, the
    // game and the bot below.
    game::PhoneContext::Scope live(context);
    AppContext app;
    app.dataDir = args.dataDir;
    app.leaderboardUser = name; // the name the lobby and the results show
    app.relay = args.relay;
    if (!app.Prepare()) {
        std::fprintf(stderr, "error: no data folder %s\n", args.dataDir.c_str());
        return 1;
    }
    GameOptions setup;
    // Seeds lie 16 apart: match seed 1 gives the phones 1, 17, 33 and 49. The room takes the bare
    // seed instead, or the phones would stand in different rooms.
    setup.seed = options.seed + uint64_t(index) * 16;
    setup.command = "dribbix sim multiplayer";
    // Every phone stands in the same room, made from the match's seed.
    setup.room =
        std::make_shared<const platform::SimulatedRoom>(platform::SimulatedRoom::Standard(options.seed));
    setup.deviceName = name;
    auto game = Game::Create(app, setup);
    if (!game) return 1;
    engine::Engine& engine = game->engine();
    game->device().SetDeviceName(name);
    SimPhone hand(engine, game->ar());
    MatchBot bot(engine, hand, options, index);
    // Read before the launch, so that the summary can tell the gain of this match from what the
    // data folder already held.
    const int32_t xpBefore = H::GetInt_Encyrpted(H::XP);

    const std::filesystem::path exchange = args.exchange;
    std::unique_ptr<platform::SimulatedPhoneCamera> camera;
    if (index > 0) {
        // The host's screen held in front of the camera, as the host's process last put it out.
        camera = std::make_unique<platform::SimulatedPhoneCamera>(
            engine, [exchange] { return ReadScreenPicture(exchange / SCREEN_FILE); },
            platform::HeldCameraPose::Draw(options.seed + uint64_t(index)));
        // The engine gets a plain pointer while the camera stays owned here. The camera is
        // destroyed before the game, which is why the service is set back to null at the end.
        engine.ProvideService<platform::CameraPictureSource>(camera.get());
    }
    auto* layer = engine.Service<platform::net::NetworkLayer>();
    std::optional<LinkWatch> link;
    if (layer) {
        // The callback refers to the bot, which is declared earlier and so outlives the watch. It
        // turns true once the bot has noted the results of as many rounds as the match has.
        link.emplace(*layer, [&] { return int(bot.scores().size()) >= options.rounds; });
        layer->AddListener(&*link);
    }
    game->Launch();

    const auto started = Clock::now();
    const Clock::duration frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(engine.fixedFrameTime));
    auto nextFrame = started;
    // Below any value the bot can give (the menu is 0), so the first pass starts the timer.
    int progress = -1;
    auto progressAt = started;
    // Far enough in the past that the first lobby frame writes a picture without waiting.
    double screenAt = -1e9;
    bool saidPlaying = false, saidHoop = false;
    MatchPhone summary;
    while (!bot.done()) {
        // Any change counts as getting further: the second round's results take the bot from 801
        // to 802 though its step stays the same.
        if (bot.progress() != progress) {
            progress = bot.progress();
            progressAt = Clock::now();
        } else if (Since(progressAt) > StuckAfterSeconds(options)) {
            // Leaves the loop rather than the function, so the winners and the summary gathered so
            // far are still reported.
            Say("stuck " + bot.stepName());
            break;
        }
        // The order matters: the bot sets the pose and queues its touch first, so that the hand
        // and the engine's step work with this frame's values, not the last one's.
        bot.BeforeFrame();
        hand.Apply();
        engine.Step(engine.fixedFrameTime);
        const double now = engine.time().time;
        if (index == 0 && engine.activeSceneName() == game::SceneNames::LOBBY &&
            now - screenAt >= SCREEN_EVERY) {
            // A quarter of the width and of the height, so a sixteenth of the pixels to draw and
            // write each time.
            const engine::Screen& screen = engine.screen();
            WriteScreenPicture(exchange / SCREEN_FILE,
                               engine::DrawCanvasPicture(engine, screen.width / 4, screen.height / 4));
            screenAt = now;
        }
        // Set when the first stroke ends, not when it begins. The parent counts the delay before a
        // requested stall from this line.
        if (!saidPlaying && bot.firstThrowAt) {
            Say("playing");
            saidPlaying = true;
        }
        // Said once. While no hoop is found the flag stays false and the next frame tries again.
        if (!saidHoop && game::GameStateTracker::gameState == game::GameState::PlayingMulti)
            if (const std::optional<platform::Pose> hoop = HoopInRoom(engine, hand)) {
                std::ostringstream line;
                // The rotation goes out w first and the parent reads it in that order. The
                // stream's default keeps six significant digits.
                line << "hoop " << hoop->position.x << ' ' << hoop->position.y << ' ' << hoop->position.z
                     << ' ' << hoop->rotation.w << ' ' << hoop->rotation.x << ' ' << hoop->rotation.y << ' '
                     << hoop->rotation.z;
                Say(line.str());
                summary.resolveAttempts = ResolveAttempts(engine);
                saidHoop = true;
            }
        // Frames in real time, as on a phone; a phone that falls behind does not race to catch up.
        nextFrame = std::max(nextFrame + frame, Clock::now() - frame);
        // The deadline is never more than one frame behind the clock: after a stop of 5 s the old
        // schedule is dropped, the sleep returns at once, and the pace is normal again within a
        // frame or so.
        std::this_thread::sleep_until(nextFrame);
    }

    // Kept aside because the next line replaces the whole summary with the bot's, which does not
    // have this count.
    const int resolves = summary.resolveAttempts;
    summary = bot.summary();
    summary.resolveAttempts = resolves;
    summary.scores = bot.scores();
    // Widened before subtracting, so the difference of two 32-bit values cannot overflow.
    summary.xpGained = int64_t(H::GetInt_Encyrpted(H::XP)) - xpBefore;
    if (bot.lobbyAt && bot.firstThrowAt) summary.joinToFirstThrowS = *bot.firstThrowAt - *bot.lobbyAt;
    summary.lobbyAtS = bot.lobbyAt;
    summary.endedIn = engine.activeSceneName();
    if (link) summary.linkLost = link->lost();
    // Before the summary, because the parent may stop reading after that. Dumped without
    // indentation, the JSON stays on one line, as the line-by-line parsing needs.
    Say("winners " + nlohmann::json(bot.winnersSeen()).dump());
    Say("summary " + MatchPhoneJson(summary));
    // Taken off the layer while both still exist, since the watch is destroyed before the game.
    if (layer && link) layer->RemoveListener(&*link);
    engine.ProvideService<platform::CameraPictureSource>(nullptr);
    return 0;
}

// The result can hold an error and a summary together: when one phone fails, what the others
// reported is still returned.
MatchRunResult RunMatchOverRelay(const MatchOptions& options, const std::string& relay,
                                 const std::string& binary, const std::optional<MatchStall>& stall) {
    MatchRunResult result;
    const auto started = Clock::now();
    const std::filesystem::path root = options.dataDir;
    const std::filesystem::path exchange = root / "exchange";
    if (!MakeExchangeFolder(exchange, result.error)) return result;
    // The relay: the one named, or one served here on a free loopback port.
    RunRelay served = RunRelay::Open(relay, result.error);
    // Without an address the phones would have nothing to connect to, so none is started.
    if (served.address.empty()) return result;
    const std::string& address = served.address;

    // What the parent knows of one phone. The times are its own clock's, taken when it read the
    // line or sent the signal, not the phone's.
    struct Child {
        std::unique_ptr<PhoneProcess> process;
        std::optional<Clock::time_point> playingAt, stoppedAt;
        bool resumed = false;
        std::optional<platform::Pose> hoop;
        std::vector<std::vector<std::string>> winners;
        std::optional<MatchPhone> summary;
        std::string stuck;
    };
    std::vector<Child> children(size_t(options.players));
    for (int i = 1; i <= options.players; ++i) {
        std::vector<std::string> argv = {binary,
                                         "sim",
                                         "match-phone",
                                         "--index",
                                         std::to_string(i),
                                         "--players",
                                         std::to_string(options.players),
                                         "--rounds",
                                         std::to_string(options.rounds),
                                         "--seed",
                                         std::to_string(options.seed),
                                         "--level",
                                         options.level,
                                         "--size",
                                         options.size,
                                         "--relay",
                                         address,
                                         "--exchange",
                                         exchange.string(),
                                         "--data-dir",
                                         (root / ("phone-" + std::to_string(i))).string()};
        // Left out when no length is named, so that the phone keeps the game's own.
        if (options.roundTime) argv.insert(argv.end(), {"--round-time", std::to_string(*options.roundTime)});
        Child& child = children[size_t(i - 1)];
        child.process = std::make_unique<PhoneProcess>(argv);
        // The remaining phones are still started, but the error keeps the wait loop below from
        // running and leads straight to the clean-up.
        if (!child.process->started()) result.error = "phone " + std::to_string(i) + " did not start";
    }

    // Each round gets 30 s on top of its play: two rounds of 60 s make 180 s, and with the margin
    // the wait ends 360 s after the start.
    const double matchSeconds = double(options.rounds) * (options.roundTime.value_or(60) + 30.0);
    const auto until = started + std::chrono::duration<double>(matchSeconds + RUN_MARGIN_SECONDS);
    auto reported = [&] {
        return std::all_of(children.begin(), children.end(),
                           [](const Child& c) { return c.summary.has_value(); });
    };
    while (result.error.empty() && !reported() && Clock::now() < until) {
        // A relay served here gets its turn in this call, so a slow step elsewhere in the loop
        // would hold up every phone's traffic.
        served.ServeOrWait(5);
        for (size_t i = 0; i < children.size(); ++i) {
            Child& child = children[i];
            for (const std::string& line : child.process->NewLines()) {
                if (line == "playing") child.playingAt = Clock::now();
                if (line.starts_with("stuck ")) child.stuck = line.substr(6);
                if (line.starts_with("hoop ")) {
                    // A missing or malformed number fails the stream, and the phone is then left
                    // without a hoop rather than with half a pose.
                    std::istringstream in(line.substr(5));
                    platform::Pose pose;
                    in >> pose.position.x >> pose.position.y >> pose.position.z >> pose.rotation.w >>
                        pose.rotation.x >> pose.rotation.y >> pose.rotation.z;
                    if (in) child.hoop = pose;
                }
                if (line.starts_with("winners ")) {
                    // Parsing without exceptions: broken text gives a value that is not an array,
                    // and the line adds nothing.
                    const auto j = nlohmann::json::parse(line.substr(8), nullptr, false);
                    if (j.is_array())
                        for (const auto& round : j) {
                            std::vector<std::string> names;
                            for (const auto& n : round)
                                if (n.is_string()) names.push_back(n.get<std::string>());
                            // Sorted so that phones listing the same winners in a different order
                            // still agree when compared below.
                            std::sort(names.begin(), names.end());
                            child.winners.push_back(std::move(names));
                        }
                }
                if (line.starts_with("summary ")) child.summary = MatchPhoneFromJson(line.substr(8));
            }
            // Tested after the lines are handled, so a summary among them counts before a closed
            // output is taken for a failure.
            if (!child.summary && child.process->outputClosed())
                result.error = "phone " + std::to_string(i + 1) + " ended without a summary";
            // The stall asked for: the phone frozen, then let go.
            if (stall && stall->phone == int(i + 1) && child.playingAt) {
                // With a delay of 5 s and a length of 10 s, the phone is stopped 5 s after its
                // "playing" line was read and let go 10 s after that. The two flags keep each
                // signal from being sent again on later passes.
                const double since = std::chrono::duration<double>(Clock::now() - *child.playingAt).count();
                if (!child.stoppedAt && since >= stall->afterSeconds) {
                    child.process->Signal(SIGSTOP);
                    child.stoppedAt = Clock::now();
                    std::fprintf(stderr, "phone %zu stopped for %.0f s\n", i + 1, stall->seconds);
                } else if (child.stoppedAt && !child.resumed && Since(*child.stoppedAt) >= stall->seconds) {
                    child.process->Signal(SIGCONT);
                    child.resumed = true;
                }
            }
        }
    }
    for (size_t i = 0; i < children.size(); ++i) {
        // The wait can end during a stall, and a stopped process could not finish until it is
        // continued.
        if (children[i].stoppedAt && !children[i].resumed) children[i].process->Signal(SIGCONT);
        // A stuck phone does not end the wait, as the others may still report. It becomes the
        // error only when nothing failed earlier, and the lowest-numbered one is named.
        if (!children[i].stuck.empty() && result.error.empty())
            result.error = "phone " + std::to_string(i + 1) + " did not get through the match (stuck at " +
                           children[i].stuck + ")";
    }
    // Comes last, so that a more telling reason is not replaced by the timeout.
    if (result.error.empty() && !reported()) result.error = "not every phone reported in time";
    // Reached after errors too, so no phone that was started is skipped.
    for (Child& child : children)
        child.process->Finish(10);

    MatchSummary s;
    size_t rounds = 0;
    // The longest score list sets the number of rounds, so a phone that dropped out early does not
    // shorten the table.
    for (const Child& c : children)
        rounds = std::max(rounds, c.summary ? c.summary->scores.size() : 0);
    s.rounds.resize(rounds);
    for (size_t r = 0; r < rounds; ++r)
        for (const Child& c : children) {
            // A phone that saw fewer rounds is filled up: with lists of 3, 3 and 2 scores, the
            // third phone gets 0 and no winners in the last round.
            const std::vector<int32_t> none;
            const auto& scores = c.summary ? c.summary->scores : none;
            s.rounds[r].scores.push_back(r < scores.size() ? scores[r] : 0);
            s.rounds[r].winners.push_back(r < c.winners.size() ? c.winners[r] : std::vector<std::string>{});
            // Each phone is compared with the host, the first in the list. A phone without winners
            // for a round disagrees unless the host has none either.
            if (s.rounds[r].winners.back() != s.rounds[r].winners.front()) s.winnersAgree = false;
        }
    const std::optional<platform::Pose>& hostHoop = children.front().hoop;
    for (size_t i = 0; i < children.size(); ++i) {
        // A phone that never reported keeps its place with default values, so that positions still
        // match the phone numbers.
        MatchPhone phone = children[i].summary.value_or(MatchPhone{});
        // Measured against the host's hoop, so the host gets no error of its own, nor does a phone
        // when either hoop was not reported.
        if (hostHoop && children[i].hoop && i > 0) {
            const AnchorAlignment a = CompareHoops(*hostHoop, *children[i].hoop);
            phone.anchorErrorCm = a.errorCm;
            phone.anchorErrorDeg = a.errorDeg;
        }
        s.phones.push_back(std::move(phone));
    }
    s.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (std::any_of(children.begin(), children.end(), [](const Child& c) { return c.summary.has_value(); }))
        result.summary = std::move(s);
    return result;
}

} // namespace dribbix::sim
