#pragma once
// `dribbix relay`: the rendezvous every phone of a session talks through. It keeps sessions by unique
// public name and answers a look-up of one of them by name, forwards datagrams between a session's host and
// its clients, serves the simulated AR service's cloud anchors, and enforces its limits (each refusal counted
// by reason). One thread serves it; the caller decides when to stop.
#include "platform/desktop/net/RelayAddress.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform::net {

/// Phones one relay holds at once, whatever the limits multiply to (ENet numbers its peers in 12 bits).
inline constexpr int MAX_RELAY_PHONES = 4095;

struct RelaySettings {
    RelayAddress listen; ///< port 0 takes a free one
    /// The defaults multiply to what one relay holds: 500 full sessions of 8 are 4000 phones.
    int maxSessions = 500;
    int maxPeersPerSession = 8; ///< phones in one session, the host included
    /// Packets one phone may send in one second on each channel: the rest of that second's unreliable
    /// datagrams are dropped; a phone over it on the reliable channel is disconnected.
    int maxPacketsPerSecond = 1000;
    /// A phone that sends nothing for this long is disconnected (a host's session closes with it).
    double idleSeconds = 30.0;
    /// Anchors the store keeps at most; hosting beyond it is refused.
    int maxAnchors = 100000;
    /// Phones one source address may have on the relay at once, and sessions it may host: more than a
    /// household behind one address meets, far fewer than would fill the relay.
    int maxPhonesPerAddress = 16;
    int maxSessionsPerAddress = 4;
    /// A greeted phone in no session for this long is let go (one that only holds a place).
    double joinWithinSeconds = 60.0;
    /// Bytes the relay may hold queued for one phone, until its link has sent or acknowledged them; a
    /// phone past it is disconnected. Each packet also counts what ENet keeps beside its bytes.
    std::size_t maxQueuedBytes = 256 * 1024;
};

/// Counters since the relay opened.
struct RelayCounters {
    int sessions = 0, phones = 0;
    std::uint64_t packetsIn = 0, packetsOut = 0;
    std::map<std::string, std::uint64_t> drops; ///< by reason, every reason present from the start
};

class RelayServer {
public:
    /// Binds the address; null with the reason in error when it cannot.
    static std::unique_ptr<RelayServer> Open(const RelaySettings& settings, std::string& error);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    /// The bound address, with the port the system picked for port 0.
    RelayAddress address() const;
    /// Waits up to waitMilliseconds for traffic, then handles all that has come and the time-outs.
    void Serve(int waitMilliseconds);
    /// Tells every phone that the relay stops and sends what is queued.
    void Close();
    RelayCounters Counters() const;
    /// "status sessions=.. phones=.. in/s=.. out/s=.. drops ...", with rates over the time since the
    /// previous status line (or the opening).
    std::string StatusLine();

    struct Impl;

private:
    explicit RelayServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::net
