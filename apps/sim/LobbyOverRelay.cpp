/*
 * Runs both sides of a relay match: the parent starts a child process for each phone and keeps the
 * relay served, while each child steps its own game in real time. They talk in text lines over
 * stdin and stdout: a child says it has settled, the parent asks for reports once all have, and
 * quit goes out last. The host's picture and session name travel apart from this, as files in the
 * exchange folder. The line prefixes printed here and the ones parsed by the parent have to match.
 */
#include "apps/sim/LobbyOverRelay.h"

#include "apps/GameSetup.h"
#include "apps/sim/LobbyPhone.h"
#include "apps/sim/PhoneProcess.h"
#include "apps/sim/ScreenExchange.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

namespace dribbix::sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float FRAME_TIME = 1.0f / 60.0f;
// How often the host puts its screen's picture out, seconds of game time.
constexpr double SCREEN_EVERY = 0.1;
// Frames a phone runs on after the report was asked for, so the last names and colours arrive.
constexpr int REPORT_AFTER_FRAMES = 60;
// How long past its time a phone that was never told to quit waits for that.
constexpr auto QUIT_GRACE = std::chrono::seconds(10);

// The flush matters because stdout to another process is usually buffered in blocks; without it
// "settled" could sit in the buffer while the parent waits for it.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The summary line goes last: the parent takes a phone as reported once it has the summary, and
// may stop reading lines after that.
void Report(LobbyPhone& phone) {
    if (phone.host()) Say("session " + phone.ShownCode());
    Say(std::string("rules ") + (phone.EndedAsTheRulesSay() ? "kept" : "broken"));
    const LobbyPhoneSummary summary = phone.Summary();
    if (summary.scanFrameMs) Say("scan_frame_ms " + std::to_string(*summary.scanFrameMs));
    Say("summary " + LobbyPhoneSummaryJson(summary));
}

} // namespace

int RunLobbyPhoneProcess(const LobbyPhoneProcessArgs& args) {
    engine::Log::SetStderr(args.log);
    GameOptions game;
    game.seed = args.seed;
    game.fixedFrameTime = FRAME_TIME;
    game.command = "dribbix sim lobby";
    game.logToDataFolder = true; // one phone a process: its log is its own
    game.deviceName = "Phone " + std::to_string(args.index);
    game.appVersion = args.appVersion;
    const std::filesystem::path exchange = args.exchange;
    std::unique_ptr<LobbyPhone> phone;
    try {
        phone = std::make_unique<LobbyPhone>(
            LobbyPhoneSetup{
                .index = args.index, .dataDir = args.dataDir, .seed = args.seed, .relay = args.relay},
            game);
    } catch (const std::runtime_error& e) {
        // Goes to stderr, since stdout carries the lines the parent parses.
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    // Only joining phones get a view. The session file's existence is their sign that the host
    // shows its code, and the size asked for is ignored because the picture comes as the host
    // wrote it.
    if (!phone->host())
        phone->HoldCameraTo(
            {.showsCode = [exchange] { return std::filesystem::exists(exchange / SESSION_FILE); },
             .screen = [exchange](int, int) { return ReadScreenPicture(exchange / SCREEN_FILE); }});
    phone->Launch();

    const auto until = Clock::now() + std::chrono::duration<double>(args.seconds);
    auto nextFrame = Clock::now();
    // Far enough in the past that the first picture is due as soon as there is a code.
    double screenShownAt = -1e9;
    bool settledSaid = false, sessionWritten = false;
    // Negative: no report asked for; positive: turns left until it; 0: due.
    int reportIn = -1;
    bool reported = false, quit = false;
    std::string pending, line;
    // The phone stays in its session after its report, until told to quit: a host that left at once
    // would end the session of a phone that has not reported yet.
    while (!quit && Clock::now() < until + QUIT_GRACE) {
        phone->Turn();
        const double now = phone->engine().time().time;
        if (phone->host() && now - screenShownAt >= SCREEN_EVERY) {
            const std::string code = phone->ShownCode();
            // Without a code screenShownAt stays as it is, so the next turn looks again instead of
            // waiting for the interval.
            if (!code.empty()) {
                const engine::Screen& screen = phone->engine().screen();
                // The picture is written before the session file, because that file sends joining
                // phones to look at it. A session file that could not be written is tried again
                // with the next picture.
                WriteScreenPicture(exchange / SCREEN_FILE,
                                   phone->ScreenPicture(screen.width / 2, screen.height / 2));
                if (!sessionWritten) sessionWritten = WriteWhole(exchange / SESSION_FILE, code);
                screenShownAt = now;
            }
        }
        if (!settledSaid && phone->Settled()) {
            Say("settled");
            settledSaid = true;
        }
        while (ReadStdinLine(pending, line)) {
            // A repeated request does not start the countdown again.
            if (line == "report" && reportIn < 0) reportIn = REPORT_AFTER_FRAMES;
            quit = quit || line == "quit";
        }
        // A request read this turn goes from 60 to 59 at once, so the report follows 59 turns
        // later, about a second.
        if (reportIn > 0) --reportIn;
        // A countdown already running is left to finish; it fits well within the grace time.
        if (Clock::now() >= until && reportIn < 0) reportIn = 0; // out of time: report what there is
        if (reportIn == 0 && !reported) {
            Report(*phone);
            reported = true;
        }
        // Frames in real time, so the relay's timing and the game's agree.
        nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FRAME_TIME));
        // Sleeping until a running deadline, not for a fixed span, lets quick frames make up for a
        // slow one.
        std::this_thread::sleep_until(nextFrame);
    }
    // Reached when quit came before the countdown ended. Broken rules still return 0, as the
    // verdict is in the printed lines.
    if (!reported) Report(*phone);
    return 0;
}

LobbyRunResult RunLobbyOverRelay(const LobbyRunOptions& options, const std::string& relay,
                                 const std::string& binary) {
    LobbyRunResult result;
    const auto started = Clock::now();
    const bool temporary = options.dataDir.empty();
    const std::filesystem::path root = temporary ? FreshLobbyFolder() : options.dataDir;
    const std::filesystem::path exchange = root / "exchange";
    if (!MakeExchangeFolder(exchange, result.error)) return result;
    // The relay: the one named, or one served here on a free loopback port.
    RunRelay served = RunRelay::Open(relay, result.error);
    if (served.address.empty()) return result;
    const std::string& address = served.address;

    struct Child {
        std::unique_ptr<PhoneProcess> process;
        bool settled = false, kept = false;
        std::optional<double> scanFrameMs;
        std::optional<LobbyPhoneSummary> summary;
    };
    std::vector<Child> children;
    for (int i = 1; i <= options.players; ++i) {
        // The stride keeps the phones' seeds apart: with seed 1, phone 1 gets 17 and phone 2 gets
        // 33.
        std::vector<std::string> argv = {binary,
                                         "sim",
                                         "lobby-phone",
                                         "--index",
                                         std::to_string(i),
                                         "--seed",
                                         std::to_string(options.seed + uint64_t(i) * LOBBY_PHONE_SEED_STRIDE),
                                         "--relay",
                                         address,
                                         "--exchange",
                                         exchange.string(),
                                         "--data-dir",
                                         (root / ("phone-" + std::to_string(i))).string(),
                                         "--seconds",
                                         std::to_string(options.maxSeconds)};
        // The host keeps the build's version, so this option sets joining phones against a host of
        // another version.
        if (i > 1 && !options.appVersion.empty())
            argv.insert(argv.end(), {"--app-version", options.appVersion});
        children.push_back({.process = std::make_unique<PhoneProcess>(argv),
                            .scanFrameMs = std::nullopt,
                            .summary = std::nullopt});
        if (!children.back().process->started())
            result.error = "phone " + std::to_string(i) + " did not start";
    }

    // Serve the relay and listen to the phones until every one has reported, or the time is up.
    const auto until = started + std::chrono::duration<double>(options.maxSeconds + 20);
    bool reportAsked = false;
    auto reported = [&] {
        return std::all_of(children.begin(), children.end(),
                           [](const Child& c) { return c.summary.has_value(); });
    };
    // With 60 seconds allowed, a child reports by itself after 60 and gives up waiting for quit
    // after 70, counted from its own start; this loop goes on until 80, so late reports still
    // arrive.
    while (result.error.empty() && !reported() && Clock::now() < until) {
        served.ServeOrWait(5);
        for (Child& child : children)
            for (const std::string& line : child.process->NewLines()) {
                if (line == "settled") child.settled = true;
                // The offsets below are the prefix lengths with their space: 8 for "session " and
                // "summary ", 14 for "scan_frame_ms ".
                if (line.starts_with("session ")) result.summary.session = line.substr(8);
                if (line.starts_with("rules ")) child.kept = line == "rules kept";
                if (line.starts_with("scan_frame_ms "))
                    child.scanFrameMs = std::strtod(line.c_str() + 14, nullptr);
                if (line.starts_with("summary ")) child.summary = LobbyPhoneSummaryFromJson(line.substr(8));
            }
        const bool settled =
            std::all_of(children.begin(), children.end(), [](const Child& c) { return c.settled; });
        // One phone that never settles keeps the request from going out; the children then report
        // when their own time is up.
        if (settled && !reportAsked) {
            for (Child& child : children)
                child.process->Send("report");
            reportAsked = true;
        }
    }
    if (result.error.empty() && !reported()) result.error = "not every phone reported in time";
    result.asTheRulesSay = result.error.empty();
    // All are told before any is waited for, so they stop side by side.
    for (Child& child : children)
        child.process->Send("quit");
    for (Child& child : children) {
        if (child.summary) {
            // This figure has its own line, and that line's value replaces whatever the summary
            // object gave.
            child.summary->scanFrameMs = child.scanFrameMs;
            result.summary.phones.push_back(*child.summary);
        }
        // A phone that sent no verdict or never settled fails the run, even if its summary
        // arrived.
        result.asTheRulesSay = result.asTheRulesSay && child.kept && child.settled;
        child.process->Finish(5); // each phone stops once told to quit
    }
    std::error_code error;
    // Comes after the children were finished, since their data lies in this folder. The error code
    // overload keeps a failed removal from throwing the result away.
    if (temporary) std::filesystem::remove_all(root, error);
    result.summary.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    return result;
}

} // namespace dribbix::sim
