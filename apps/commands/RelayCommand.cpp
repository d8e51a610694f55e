// `dribbix relay`: the relay that phones on other machines (or other games on this one) meet through.
// It serves until SIGINT or SIGTERM, printing a status line every few seconds and a last one on the way
// out.
#include "apps/AppContext.h"
#include "apps/Commands.h"
#include "apps/commands/NumberChecks.h"
#include "platform/desktop/net/RelayServer.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

namespace dribbix {
namespace {

// The type C++ lets a signal handler write; volatile makes the serving loop read it afresh on each
// pass.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag. Printing and closing are not allowed in a signal handler, so RunRelay does
// them once its loop has seen the flag.
void RequestStop(int) {
    stopRequested = 1;
}

// The defaults come from RelayAddress and RelaySettings themselves, and capture_default_str copies
// them into the help, so a changed default needs no second edit here.
struct RelayArgs {
    std::string listen = platform::net::RelayAddress{}.Text();
    platform::net::RelaySettings settings;
    double statusEvery = 10.0;
};

// Opens the relay, serves until a signal sets stopRequested, then closes it. A bad address or a
// failed Open returns 1 before any signal handler is installed; a requested stop returns 0.
int RunRelay(RelayArgs& args) {
    const auto address = platform::net::ParseRelayAddress(args.listen);
    if (!address) {
        std::fprintf(stderr, "error: --listen wants ADDR:PORT with an IPv4 address, not '%s'\n",
                     args.listen.c_str());
        return 1;
    }
    args.settings.listen = *address;
    std::string error;
    auto relay = platform::net::RelayServer::Open(args.settings, error);
    if (!relay) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // Only a note, since each limit is valid alone. The largest values the options accept, 100000
    // sessions of 255 phones, multiply to 25500000, which still fits an int.
    if (args.settings.maxSessions * args.settings.maxPeersPerSession > platform::net::MAX_RELAY_PHONES)
        std::fprintf(
            stderr, "note: %d sessions of %d phones are more than the %d phones a relay holds at once\n",
            args.settings.maxSessions, args.settings.maxPeersPerSession, platform::net::MAX_RELAY_PHONES);
    // Asks the relay for its address rather than repeating --listen, where port 0 leaves the
    // choice of port open. The flush matters when stdout is a pipe: the line would otherwise sit
    // in the buffer while a reader waits for it.
    std::printf("listening on %s\n", relay->address().Text().c_str());
    std::fflush(stdout);
    using Clock = std::chrono::steady_clock;
    const auto every = std::chrono::duration<double>(args.statusEvery);
    // The interval is in fractional seconds; the cast brings it to the clock's own ticks, so that
    // nextStatus keeps the type of Clock::now().
    auto nextStatus = Clock::now() + std::chrono::duration_cast<Clock::duration>(every);
    constexpr int WAIT_MS = 10;
    // The flag is read between calls of Serve, so a stop takes effect once the current call has
    // returned.
    while (!stopRequested) {
        relay->Serve(WAIT_MS);
        if (args.statusEvery > 0.0 && Clock::now() >= nextStatus) {
            std::printf("%s\n", relay->StatusLine().c_str());
            std::fflush(stdout);
            // Counts from the time the line was due, not from now, so small delays do not add up:
            // with 10 seconds, a line printed at 10.01 is followed by one due at 20. After a long
            // stall the overdue lines come out one per pass.
            nextStatus += std::chrono::duration_cast<Clock::duration>(every);
        }
    }
    relay->Close();
    // Taken after Close, so the last line shows the relay as it ended. It is printed even when
    // --status-every is 0.
    std::printf("%s\n", relay->StatusLine().c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

// Shared by the commands that play multiplayer. The text goes into context.relay as typed; the
// check parses it only to refuse a bad one early, and does not run on the default.
void AddRelayOption(CLI::App& command, AppContext& context) {
    command
        .add_option(
            "--relay", context.relay,
            "Relay for multiplayer, ADDR:PORT (default: the one on this machine, started when none is)")
        ->check([](const std::string& text) {
            return platform::net::ParseRelayAddress(text)
                       ? std::string()
                       : "wants ADDR:PORT with an IPv4 address, not '" + text + "'";
        });
}

void AddRelayCommand(CLI::App& app, int& exitCode) {
    auto* command =
        app.add_subcommand("relay", "Run a relay that phones host, find and join sessions through");
    // Shared with the callback, because the options bind to these fields and are filled in after
    // this function has returned.
    auto args = std::make_shared<RelayArgs>();
    command->add_option("--listen", args->listen, "Address and UDP port to listen on (port 0: any free one)")
        ->capture_default_str();
    command->add_option("--max-sessions", args->settings.maxSessions, "Sessions open at once")
        ->check(WholeNumber(1, 100000))
        ->capture_default_str();
    command
        ->add_option("--max-peers", args->settings.maxPeersPerSession,
                     "Phones in one session, the host included")
        ->check(WholeNumber(1, 255))
        ->capture_default_str();
    command
        ->add_option("--status-every", args->statusEvery, "Seconds between status lines (0: only the last)")
        ->check(Number(0.0, 86400.0))
        ->capture_default_str();
    command
        ->add_option("--max-packets-per-second", args->settings.maxPacketsPerSecond,
                     "Packets one phone may send in a second; the rest are dropped")
        ->check(WholeNumber(1, 1000000))
        ->capture_default_str();
    command
        ->add_option("--idle-timeout", args->settings.idleSeconds,
                     "Seconds of silence after which a phone is disconnected")
        ->check(Number(0.1, 86400.0))
        ->capture_default_str();
    command
        ->add_option("--max-phones-per-address", args->settings.maxPhonesPerAddress,
                     "Phones one source address may have on the relay at once")
        ->check(CLI::Range(1, platform::net::MAX_RELAY_PHONES))
        ->capture_default_str();
    command
        ->add_option("--max-sessions-per-address", args->settings.maxSessionsPerAddress,
                     "Sessions one source address may host at once")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    command
        ->add_option("--join-within", args->settings.joinWithinSeconds,
                     "Seconds a phone may stay in no session before it is disconnected")
        ->check(CLI::Range(0.1, 86400.0))
        ->capture_default_str();
    // Both bounds are written as size_t because CLI::Range takes its number type from them and
    // needs the two to agree. The upper one is 1073741824 bytes.
    command
        ->add_option("--max-queued-bytes", args->settings.maxQueuedBytes,
                     "Bytes queued for one phone and not yet sent or acknowledged; a phone past it is "
                     "disconnected")
        ->check(CLI::Range(std::size_t(4096), std::size_t(1) << 30))
        ->capture_default_str();
    command->callback([&exitCode, args] { exitCode = RunRelay(*args); });
}

} // namespace dribbix
