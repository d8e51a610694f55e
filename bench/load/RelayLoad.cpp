// A load run of `dribbix relay` over loopback: many sessions of a host and its clients, each phone with
// its own ENet link, sending a snapshot-sized unreliable datagram per tick host-to-client and back.
// It reports the delivered share, the added latency (p50, p99) and how many packets the relay forwards
// per second of its one thread's CPU time. Every phase has a deadline; the run stops by itself.
#include "platform/desktop/net/RelayServer.h"
#include "platform/desktop/net/RelayTransport.h"

#include <CLI/CLI.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace platform::net;

namespace {

// Defaults for a run started without arguments. Sessions times phones gives the number of links,
// so the defaults open 1000 x 4 = 4000 of them, shared out among the driver threads.
struct Options {
    int sessions = 1000;
    // At least 2, since a session needs one client besides its host for a datagram to travel
    // either way.
    int phones = 4; ///< per session, the host included
    double tickRate = 20.0;
    double seconds = 10.0;
    int payloadBytes = 64;
    int threads = 3; ///< threads that drive the phones; the relay has one more of its own
    // One deadline for the whole setup, counted from before the driver threads start, not a limit
    // per step or per phone.
    double setupSeconds = 60.0;
};

// A steady clock, so a clock adjustment during the run cannot bend a latency. Sender and receiver
// live in this one process, which is what makes a timestamp taken on one side comparable on the
// other.
std::int64_t Nanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// The same clock as Nanos(), so deadlines, tick times and timestamps share one time base.
double Seconds() {
    return double(Nanos()) * 1e-9;
}

// User plus system time of the calling thread alone. It has to be called on the relay's own
// thread: from any other it would measure that thread instead.
double ThreadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// One simulated phone: its link and what its events have told so far. The three flags are set by
// PollAll and not cleared again, so they record that something happened at least once.
struct Phone {
    std::unique_ptr<Transport> link;
    // Kept between polls so that its memory is reused.
    std::vector<TransportEvent> events;
    bool connected = false, inSession = false, failed = false;
    // Filled from PeerJoined events. SetUp waits for its size, and Drive sends one datagram per
    // entry on each tick.
    std::vector<PeerId> clients; ///< host only
};

struct Session {
    std::vector<Phone> phones; ///< [0] is the host
};

/// One driver thread's sessions and what it measured.
struct Slice {
    // Whole sessions only: a host and its clients are driven by the same thread, so nothing in a
    // slice needs a lock while the drivers run. Run reads the totals after joining them.
    std::vector<Session> sessions;
    std::uint64_t sent = 0, received = 0;
    std::vector<float> latencyMs;
    int connectRetries = 0;
    int lost = 0;              ///< phones refused or cut off
    std::vector<float> passMs; ///< how long one poll of all the slice's phones took
};

// Takes in what has arrived for each phone of the slice and turns the events into flags, counts
// and latencies. SetUp, the wait for the common start and Drive all go through it; only Drive
// passes true for measuring.
void PollAll(Slice& slice, double now, bool measuring) {
    for (Session& session : slice.sessions)
        for (Phone& phone : session.phones) {
            // Emptied first, or the events of the previous pass would be handled a second time.
            phone.events.clear();
            phone.link->Poll(now, phone.events);
            for (const TransportEvent& e : phone.events) {
                switch (e.kind) {
                case TransportEventKind::RelayConnected:
                    phone.connected = true;
                    break;
                case TransportEventKind::SessionCreated:
                case TransportEventKind::SessionJoined:
                    phone.inSession = true;
                    break;
                case TransportEventKind::PeerJoined:
                    phone.clients.push_back(e.peer);
                    break;
                case TransportEventKind::Received:
                    // The size is checked because the first eight bytes are read as the send time
                    // that Drive put there.
                    if (measuring && e.data.size() >= sizeof(std::int64_t)) {
                        std::int64_t sentAt = 0;
                        // Copied rather than cast, as the buffer need not be aligned for a 64-bit
                        // integer.
                        std::memcpy(&sentAt, e.data.data(), sizeof sentAt);
                        ++slice.received;
                        // Nanoseconds to milliseconds. The figure includes the time the datagram
                        // waited for this phone's turn in the driver's pass, which is why Run
                        // prints the pass times as well.
                        slice.latencyMs.push_back(float(double(Nanos() - sentAt) * 1e-6));
                    }
                    break;
                case TransportEventKind::RelayConnectFailed:
                    // Thousands of phones knocking at once: like a phone, try again.
                    ++slice.connectRetries;
                    phone.link->ConnectRelay();
                    break;
                case TransportEventKind::RelayLost:
                case TransportEventKind::SessionCreateFailed:
                case TransportEventKind::SessionJoinFailed:
                    // Counted once per phone, even if several such events follow one another.
                    if (!phone.failed) ++slice.lost;
                    phone.failed = true;
                    break;
                default:
                    break;
                }
            }
        }
}

/// Connects every phone, hosts and joins; false when the deadline passes first.
bool SetUp(Slice& slice, int firstSession, const Options& o, double deadline) {
    for (Session& session : slice.sessions)
        for (Phone& phone : session.phones)
            phone.link->ConnectRelay();
    // True when the predicate holds for each phone of the slice; it gets the session and the
    // phone's index, 0 being the host.
    auto all = [&](auto pred) {
        for (Session& s : slice.sessions)
            for (std::size_t i = 0; i < s.phones.size(); ++i)
                if (!pred(s, i)) return false;
        return true;
    };
    // Keeps polling until the predicate holds or the deadline passes. The polling itself brings in
    // the events that change the flags, so waiting without it would never end early.
    auto waitFor = [&](auto pred) {
        while (Seconds() < deadline) {
            PollAll(slice, Seconds(), false);
            if (all(pred)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    // Three stages in a fixed order: all phones connected, then all sessions hosted, then the
    // clients join. A client that joined earlier could ask for a session that does not exist yet.
    if (!waitFor([](Session& s, std::size_t i) { return s.phones[i].connected; })) return false;
    for (std::size_t s = 0; s < slice.sessions.size(); ++s)
        slice.sessions[s].phones[0].link->HostSession("load-" + std::to_string(firstSession + int(s)),
                                                      "load host", o.phones);
    // Only hosts are asked to be in a session here; clients pass at once because i > 0.
    if (!waitFor([](Session& s, std::size_t i) { return i > 0 || s.phones[0].inSession; })) return false;
    for (std::size_t s = 0; s < slice.sessions.size(); ++s)
        for (std::size_t i = 1; i < slice.sessions[s].phones.size(); ++i)
            slice.sessions[s].phones[i].link->JoinSession("load-" + std::to_string(firstSession + int(s)));
    // The host must also have seen each of its clients, 3 of them for 4 phones. Being joined on
    // the client's side alone is not enough, because Drive sends to the host's list.
    return waitFor([&](Session& s, std::size_t i) {
        return s.phones[i].inSession && (i > 0 || int(s.phones[0].clients.size()) == o.phones - 1);
    });
}

// Sends on a fixed tick from start to end and polls in between. With 4 phones a session sends 3
// datagrams down and 3 up per tick, so 1000 sessions at 20 ticks per second offer 120,000
// datagrams per second over all slices.
void Drive(Slice& slice, const Options& o, double start, double end) {
    // Never shorter than the timestamp written at its front. The template argument is spelled out
    // because int and size_t would not deduce to one type.
    std::vector<std::uint8_t> payload(std::size_t(std::max<int>(o.payloadBytes, sizeof(std::int64_t))), 0x5A);
    const double tick = 1.0 / o.tickRate;
    double nextTick = start;
    while (true) {
        const double now = Seconds();
        if (now >= end + 0.5) break; // half a second to take in the last ones
        if (now >= nextTick && now < end) {
            for (Session& session : slice.sessions) {
                Phone& host = session.phones[0];
                for (std::size_t i = 0; i < host.clients.size(); ++i) {
                    // Stamped anew for each datagram, so the time spent sending the earlier ones
                    // does not count as latency.
                    const std::int64_t at = Nanos();
                    std::memcpy(payload.data(), &at, sizeof at);
                    slice.sent += host.link->Send(host.clients[i], Delivery::Unreliable, payload);
                }
                for (std::size_t i = 1; i < session.phones.size(); ++i) {
                    const std::int64_t at = Nanos();
                    std::memcpy(payload.data(), &at, sizeof at);
                    slice.sent += session.phones[i].link->Send(HOST_PEER, Delivery::Unreliable, payload);
                }
            }
            // Advanced from the planned time, not from now, so a late pass does not lower the
            // rate: missed ticks are made up one per pass.
            nextTick += tick;
        }
        const double passStart = Seconds();
        PollAll(slice, passStart, true);
        slice.passMs.push_back(float((Seconds() - passStart) * 1000.0));
        // Leave the cores to the relay between passes rather than spin on empty sockets.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

/// Datagrams the system dropped because a socket's receive buffer was full, from /proc/net/snmp.
long long KernelReceiveDrops() {
    // The file holds two lines beginning with "Udp:", first the column names, then the values. The
    // fifth value is the receive buffer errors; -1 stands for a file that could not be read or
    // parsed.
    std::FILE* f = std::fopen("/proc/net/snmp", "r");
    if (!f) return -1;
    char line[512];
    long long drops = -1;
    bool header = true;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "Udp:", 4) == 0) {
            if (!header) {
                long long v[5] = {};
                if (std::sscanf(line + 4, "%lld %lld %lld %lld %lld", &v[0], &v[1], &v[2], &v[3], &v[4]) == 5)
                    drops = v[4];
            }
            header = false;
        }
    std::fclose(f);
    return drops;
}

// Reorders the caller's vector, which is harmless here as no order is relied on. With 5 values a
// share of 0.5 gives index 2, the middle one; the min keeps a share of 1 inside the vector.
float Percentile(std::vector<float>& values, double share) {
    if (values.empty()) return 0.0f;
    const std::size_t at = std::min(values.size() - 1, std::size_t(share * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
    return values[at];
}

int Run(const Options& o) {
    RelaySettings settings;
    // Port 0 lets the system choose a free port, so the address for the phones is read back from
    // the opened relay.
    settings.listen = {"127.0.0.1", 0};
    settings.maxSessions = o.sessions;
    settings.maxPeersPerSession = o.phones;
    // Every phone of the run comes from this machine's one address.
    settings.maxPhonesPerAddress = MAX_RELAY_PHONES;
    settings.maxSessionsPerAddress = o.sessions;
    std::string error;
    auto relay = RelayServer::Open(settings, error);
    if (!relay) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    const RelayAddress address = relay->address();
    std::atomic<bool> stop{false};
    std::atomic<bool> measuring{false};
    double relayCpuAtStart = 0.0, relayCpu = 0.0;
    std::thread relayThread([&] {
        bool counting = false;
        while (!stop) {
            relay->Serve(1);
            // The CPU baseline is taken here, on the relay's thread, so that the cost of setting
            // up the sessions stays out of the figure.
            if (!counting && measuring) {
                counting = true;
                relayCpuAtStart = ThreadCpuSeconds();
            }
        }
        relayCpu = ThreadCpuSeconds() - relayCpuAtStart;
    });

    std::vector<Slice> slices(std::size_t(std::max(1, o.threads)));
    for (int s = 0; s < o.sessions; ++s) {
        Session session;
        session.phones.resize(std::size_t(o.phones));
        for (Phone& phone : session.phones)
            phone.link = CreateRelayTransport(address);
        // Dealt in turn: 1000 sessions on 3 threads make slices of 334, 333 and 333.
        slices[std::size_t(s) % slices.size()].sessions.push_back(std::move(session));
    }
    std::printf("setting up %d sessions of %d phones on %s...\n", o.sessions, o.phones,
                address.Text().c_str());
    std::fflush(stdout);
    const double setupDeadline = Seconds() + o.setupSeconds;
    std::vector<std::thread> drivers;
    std::atomic<int> ready{0};
    std::atomic<bool> setupFailed{false};
    // A plain double: it is written before go is set and read only after go is seen, and that
    // atomic publishes it.
    double start = 0.0;
    std::atomic<bool> go{false};
    for (std::size_t t = 0; t < slices.size(); ++t)
        drivers.emplace_back([&, t] {
            // Sessions were dealt round-robin; a slice's names only have to be unique.
            if (!SetUp(slices[t], int(t) * o.sessions, o, setupDeadline)) setupFailed = true;
            // Raised after setupFailed, so once all drivers are counted the main thread also sees
            // any failure.
            ++ready;
            // A slice that is ready early goes on polling, so its links are still served while the
            // others finish.
            while (!go && !setupFailed)
                PollAll(slices[t], Seconds(), false);
            if (!setupFailed) Drive(slices[t], o, start, start + o.seconds);
        });
    while (ready < int(slices.size()))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (setupFailed) {
        stop = true;
        go = true;
        for (auto& d : drivers)
            d.join();
        relayThread.join();
        int connected = 0, inSession = 0, failed = 0, retries = 0;
        for (const Slice& slice : slices) {
            retries += slice.connectRetries;
            for (const Session& session : slice.sessions)
                for (const Phone& phone : session.phones) {
                    connected += phone.connected;
                    inSession += phone.inSession;
                    failed += phone.failed;
                }
        }
        std::fprintf(
            stderr,
            "error: the phones could not all connect and join within %.0f s (connected %d, in a session "
            "%d, refused %d, connect retries %d)\n",
            o.setupSeconds, connected, inSession, failed, retries);
        return 1;
    }
    const RelayCounters before = relay->Counters();
    const long long kernelBefore = KernelReceiveDrops();
    // Slightly ahead, so that the drivers can leave their waiting loop before the first tick is
    // due.
    start = Seconds() + 0.05;
    measuring = true;
    go = true;
    for (auto& d : drivers)
        d.join();
    // Only after the drivers are done, since the relay must still forward during their last half
    // second.
    stop = true;
    relayThread.join();
    const RelayCounters after = relay->Counters();
    const long long kernelDrops = KernelReceiveDrops() - kernelBefore;

    std::uint64_t sent = 0, received = 0;
    std::vector<float> latencies, passes;
    int lost = 0;
    for (Slice& slice : slices) {
        lost += slice.lost;
        passes.insert(passes.end(), slice.passMs.begin(), slice.passMs.end());
        sent += slice.sent;
        received += slice.received;
        latencies.insert(latencies.end(), slice.latencyMs.begin(), slice.latencyMs.end());
    }
    const double forwarded = double(after.packetsOut - before.packetsOut);
    std::printf("sessions %d x %d phones, %.0f ticks/s, %.0f s, %d-byte datagrams, %d driver threads\n",
                o.sessions, o.phones, o.tickRate, o.seconds, o.payloadBytes, int(slices.size()));
    std::printf("datagrams sent %llu, delivered %llu (%.2f %%)\n", (unsigned long long)sent,
                (unsigned long long)received, sent ? 100.0 * double(received) / double(sent) : 0.0);
    std::printf("added latency p50 %.2f ms, p99 %.2f ms\n", Percentile(latencies, 0.5),
                Percentile(latencies, 0.99));
    std::printf(
        "relay forwarded %.0f packets/s; its thread used %.2f s of CPU: %.0f packets per CPU-second\n",
        forwarded / o.seconds, relayCpu, relayCpu > 0 ? forwarded / relayCpu : 0.0);
    std::printf("relay received %.0f packets/s\n", double(after.packetsIn - before.packetsIn) / o.seconds);
    std::printf("a driver's pass over its phones: p50 %.2f ms, p99 %.2f ms; phones cut off %d\n",
                Percentile(passes, 0.5), Percentile(passes, 0.99), lost);
    std::printf("datagrams the system dropped for full receive buffers (whole machine): %lld\n", kernelDrops);
    std::printf("relay drops:");
    for (const auto& [key, count] : after.drops)
        if (count) std::printf(" %s=%llu", key.c_str(), (unsigned long long)count);
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Load run of the relay over loopback"};
    Options o;
    app.add_option("--sessions", o.sessions)->check(CLI::Range(1, 1000))->capture_default_str();
    app.add_option("--phones", o.phones, "Per session, the host included")
        ->check(CLI::Range(2, 8))
        ->capture_default_str();
    app.add_option("--tick-rate", o.tickRate)->check(CLI::Range(1.0, 240.0))->capture_default_str();
    app.add_option("--seconds", o.seconds)->check(CLI::Range(0.5, 60.0))->capture_default_str();
    // The lower bound is the size of the timestamp each datagram carries.
    app.add_option("--payload", o.payloadBytes, "Bytes per datagram")
        ->check(CLI::Range(8, 1200))
        ->capture_default_str();
    app.add_option("--threads", o.threads, "Threads driving the phones")
        ->check(CLI::Range(1, 8))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    return Run(o);
}
