#pragma once
// A phone's link to a relay: hosting, looking up or joining a session by its public name, and
// datagrams between a session's host and its clients (clients talk only to the host). Two
// implementations stand behind this interface: ENet over UDP to a `dribbix relay`, and an in-memory
// hub with seeded latency, jitter, loss, duplication and reordering for deterministic runs.
// Every call returns at once; results arrive as events from Poll, on the caller's (main) thread.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::net {

/// A phone within one session, as the relay numbers it. The host is always HOST_PEER; a client's id
/// is handed out by the relay and never reused during the relay's life.
using PeerId = std::uint32_t;
inline constexpr PeerId HOST_PEER = 0;

/// How a datagram travels. Reliable ones arrive once and in send order per sender; unreliable ones may
/// be lost, duplicated or reordered (the layer above drops stale ones itself).
enum class Delivery : std::uint8_t { Reliable = 0, Unreliable = 1 };

/// One open session as the relay lists it.
struct SessionListing {
    std::string name;     ///< the session's public name (unique on its relay)
    std::string hostName; ///< the hosting phone's device name
    std::string source;   ///< where the listing comes from ("relay" for relay sessions)
    bool viaRelay = true; ///< offered through the relay cloud
    int players = 0;      ///< phones in the session, the host included
    int maxPlayers = 0;
};

enum class TransportEventKind : std::uint8_t {
    RelayConnected,      ///< the link to the relay is up
    RelayConnectFailed,  ///< no relay answered, or it turned this phone away (reason)
    RelayLost,           ///< the link to the relay dropped (reason); any session is gone
    SessionCreated,      ///< HostSession succeeded
    SessionCreateFailed, ///< HostSession refused (reason: name taken, too many sessions...)
    SessionList,         ///< an answer to FindSession (sessions: the one found, or none)
    SessionJoined,       ///< JoinSession succeeded; peer is this phone's own id
    SessionJoinFailed,   ///< JoinSession refused or unknown (reason)
    PeerJoined,          ///< host only: a client entered the session (peer)
    PeerLeft,            ///< host only: a client left, timed out or was kicked (peer, reason)
    SessionClosed,       ///< client only: the session ended (reason: host left, kicked, idle...)
    Received,            ///< a datagram (peer = sender, delivery, data)
};

struct TransportEvent {
    TransportEventKind kind{};
    PeerId peer = HOST_PEER;
    Delivery delivery = Delivery::Reliable;
    std::vector<std::uint8_t> data;
    std::vector<SessionListing> sessions;
    std::string reason;
};

class Transport {
public:
    virtual ~Transport() = default;

    /// Opens the link to the relay; RelayConnected or RelayConnectFailed follows.
    virtual void ConnectRelay() = 0;
    /// Registers a session under a public name, this phone as its host.
    virtual void HostSession(const std::string& publicName, const std::string& hostName, int maxPlayers) = 0;
    /// Looks up one open session by its public name; a SessionList event follows with that session
    /// alone, or empty. No phone is handed the list of every session: the names are what lets one join.
    virtual void FindSession(const std::string& publicName) = 0;
    /// Joins a listed session as a client.
    virtual void JoinSession(const std::string& publicName) = 0;
    /// Sends one datagram: a client sends only to HOST_PEER, the host to one of its clients.
    /// Datagrams over MaxDatagramBytes() are refused (returns false) and never fragmented.
    virtual bool Send(PeerId to, Delivery delivery, std::span<const std::uint8_t> bytes) = 0;
    /// Host only: removes a client from the session with a reason it is told; sends to it fail at once
    /// and PeerLeft follows as for any client leaving.
    virtual void Kick(PeerId peer, const std::string& reason) = 0;
    /// Leaves the session (a host's leaving closes it for every client) and the relay.
    virtual void Leave() = 0;
    /// Moves the link on to the time given (seconds, monotonic) and appends what happened.
    virtual void Poll(double nowSeconds, std::vector<TransportEvent>& out) = 0;
    /// The largest datagram Send accepts, in bytes.
    virtual std::size_t MaxDatagramBytes() const = 0;
};

} // namespace platform::net
