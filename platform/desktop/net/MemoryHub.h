#pragma once
// A relay inside the process, for tests and headless games: it keeps sessions by public name, the
// look-up of one session by name, joins and the relay's limits, and hands every phone a Transport whose
// datagrams travel through a seeded model of a mobile network (latency, jitter, loss, duplication,
// reordering). Time moves only through each phone's Poll(nowSeconds): a datagram leaves at its sender's last
// polled time and is handed over by the first Poll of its receiver at or after its arrival time. The same
// seed and the same calls in the same order give the same events.
#include "platform/net/SessionRules.h"
#include "platform/net/Transport.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform::net {

/// The path between two phones through the hub.
struct LinkConditions {
    double latencySeconds = 0.0; ///< one way, every datagram and relay answer
    double jitterSeconds = 0.0;  ///< each datagram's latency varies uniformly by up to this, either way
    double lossShare = 0.0; ///< unreliable datagrams lost; a lost reliable one is resent a round trip later
    double duplicateShare = 0.0; ///< unreliable datagrams that arrive twice
    double reorderShare = 0.0;   ///< unreliable datagrams held back by up to one more latency
};

struct HubLimits {
    int maxSessions = 64;
    int maxPeersPerSession = 8; ///< phones in one session, the host included
    std::size_t maxDatagramBytes = MAX_DATAGRAM_BYTES;
};

/// What the hub refused or lost, by reason text (the relay's refusal reasons, plus "lost").
using HubCounters = std::map<std::string, int>;

class MemoryHub {
public:
    explicit MemoryHub(std::uint64_t seed, LinkConditions conditions = {}, HubLimits limits = {});
    ~MemoryHub();
    MemoryHub(const MemoryHub&) = delete;
    MemoryHub& operator=(const MemoryHub&) = delete;

    /// A new phone's link. It may outlive the hub; destroying it leaves like Leave().
    std::unique_ptr<Transport> CreateTransport();
    /// The open sessions, in the order they were created.
    std::vector<SessionListing> Sessions() const;
    HubCounters Counters() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

} // namespace platform::net
