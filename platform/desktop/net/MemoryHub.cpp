/*
 * Plays a relay and the links to it inside one process and on simulated time, so that several
 * transports can meet without a network. Each MemoryTransport passes its calls, with its phone's
 * index, to the shared Core, which changes the session state at once and puts the resulting
 * events, stamped with a due time, into the inboxes of the phones concerned. Poll moves a phone's
 * clock forward and hands out what is due, so a phone that is not polled hears nothing. Delays,
 * losses and copies come from one seeded generator, so an added or moved draw shifts the outcomes
 * after it.
 */
#include "platform/desktop/net/MemoryHub.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace platform::net {

namespace {

/// An event waiting in a phone's inbox. A datagram names the session membership it was sent into, so
/// that one still in flight when its receiver leaves is never handed to a later session.
struct Pending {
    TransportEvent event;
    std::uint64_t membership = 0; ///< 0: not bound to a session
};

struct Phone {
    bool connected = false;
    // Latest time given to Poll. What this phone sends is stamped with it, so the phones of one
    // hub need a common clock.
    double now = 0.0;
    std::string session; ///< empty: in none
    bool isHost = false;
    PeerId peer = HOST_PEER;
    std::uint64_t membership = 0;
    /// Reliable traffic into this phone keeps its send order, as one ordered channel does.
    double reliableFloor = 0.0;
    // Keyed by due time, then by a hub-wide running number, so events due at the same instant come
    // out in the order they were put in.
    std::map<std::pair<double, std::uint64_t>, Pending> inbox;
};

struct Session {
    std::string hostName;
    int maxPlayers = 0;
    std::size_t host = 0;
    std::map<PeerId, std::size_t> clients;
    std::uint64_t order = 0;
};

// Bounds the resend loop: a loss share of 1 delays reliable datagrams instead of looping without
// end.
constexpr int MAX_RESENDS = 8;
constexpr std::string_view LOST = "lost";

} // namespace

// A phone's session, isHost and peer mirror its entry in sessions; Host, Join and LeaveSession
// must change both sides together, as Target and Send rely on it. Nothing here is locked, so the
// transports of one hub may not be used from several threads at once.
struct MemoryHub::Core {
    engine::Random random;
    LinkConditions conditions;
    HubLimits limits;
    std::vector<Phone> phones;
    std::map<std::string, Session> sessions;
    std::uint64_t nextOrder = 0, nextMembership = 1, nextSeq = 0;
    // Peer ids run on across all sessions, so a late event from a peer that left is not mistaken
    // for one from a newer peer.
    PeerId nextPeer = HOST_PEER + 1;
    HubCounters counters;

    Core(std::uint64_t seed, LinkConditions c, HubLimits l) : random(seed), conditions(c), limits(l) {}

    // Keeps 53 bits, as many as a double holds exactly, and scales them to 0 or more but below 1.
    // Compared with <, a share of 0 therefore never hits and a share of 1 does each time.
    double Draw() { return double(random.Next() >> 11) * 0x1.0p-53; }

    void Put(std::size_t to, double at, TransportEvent event, std::uint64_t membership = 0) {
        phones[to].inbox.emplace(std::make_pair(at, nextSeq++), Pending{std::move(event), membership});
    }
    /// Relay answers and reliable datagrams: after the latency, behind everything reliable sent before.
    void PutReliable(std::size_t to, double sentAt, double delay, TransportEvent event,
                     std::uint64_t membership = 0) {
        Phone& phone = phones[to];
        // An event sent at 1.00 with a delay of 0.25 is due at 1.25; the next, sent at 1.01 with a
        // delay of 0.05, would be due at 1.06 and is held back to 1.25, where its higher running
        // number keeps it second.
        phone.reliableFloor = std::max(sentAt + delay, phone.reliableFloor);
        Put(to, phone.reliableFloor, std::move(event), membership);
    }
    void Answer(std::size_t to, TransportEventKind kind, std::string_view why = {}, PeerId peer = HOST_PEER) {
        TransportEvent event;
        event.kind = kind;
        event.peer = peer;
        event.reason = std::string(why);
        PutReliable(to, phones[to].now, conditions.latencySeconds, std::move(event));
    }
    void Refuse(std::size_t to, TransportEventKind kind, std::string_view why) {
        ++counters[std::string(why)];
        Answer(to, kind, why);
    }
    double DatagramDelay() {
        // The draw is spread from -1 to 1: a latency of 0.05 with a jitter of 0.02 gives 0.03 to
        // 0.07. A jitter larger than the latency could fall below zero, hence the lower bound.
        const double jitter = conditions.jitterSeconds * (2.0 * Draw() - 1.0);
        return std::max(0.0, conditions.latencySeconds + jitter);
    }

    void LeaveSession(std::size_t index, std::string_view why) {
        Phone& phone = phones[index];
        auto it = sessions.find(phone.session);
        if (it == sessions.end()) return;
        if (phone.isHost) {
            for (const auto& [peer, client] : it->second.clients) {
                // Zeroing the membership makes Poll drop the datagrams still on their way to this
                // member; the SessionClosed put in next is not bound to a session and gets
                // through.
                Phone& member = phones[client];
                member.session.clear();
                member.membership = 0;
                Answer(client, TransportEventKind::SessionClosed, why);
            }
            sessions.erase(it);
        } else {
            it->second.clients.erase(phone.peer);
            // Has to come before the reset below, which wipes the peer id the host is told.
            Answer(it->second.host, TransportEventKind::PeerLeft, why, phone.peer);
        }
        phone.session.clear();
        phone.isHost = false;
        phone.peer = HOST_PEER;
        phone.membership = 0;
    }

    void Leave(std::size_t index) {
        LeaveSession(index, phones[index].isHost ? reason::HOST_LEFT : reason::LEFT);
        phones[index].connected = false;
        // Nothing more arrives from the relay once this phone has left it.
        phones[index].inbox.clear();
    }

    void Host(std::size_t index, const std::string& name, const std::string& hostName, int maxPlayers) {
        Phone& phone = phones[index];
        const auto kind = TransportEventKind::SessionCreateFailed;
        // The first check that fails names the reason, and a refusal leaves the sessions as they
        // were.
        if (!phone.connected) return Refuse(index, kind, reason::NOT_CONNECTED);
        if (!phone.session.empty()) return Refuse(index, kind, reason::ALREADY_IN_SESSION);
        if (!IsValidSessionName(name) || !IsValidHostName(hostName))
            return Refuse(index, kind, reason::BAD_NAME);
        if (sessions.contains(name)) return Refuse(index, kind, reason::NAME_TAKEN);
        if (int(sessions.size()) >= limits.maxSessions) return Refuse(index, kind, reason::TOO_MANY_SESSIONS);
        // The player limit includes the host, so a limit of 1 makes a session nobody can join. The
        // clamp needs maxPeersPerSession to be at least 1.
        sessions[name] = Session{.hostName = hostName,
                                 .maxPlayers = std::clamp(maxPlayers, 1, limits.maxPeersPerSession),
                                 .host = index,
                                 .clients = {},
                                 .order = nextOrder++};
        phone.session = name;
        phone.isHost = true;
        phone.peer = HOST_PEER;
        phone.membership = nextMembership++;
        Answer(index, TransportEventKind::SessionCreated);
    }

    void Join(std::size_t index, const std::string& name) {
        Phone& phone = phones[index];
        const auto kind = TransportEventKind::SessionJoinFailed;
        if (!phone.connected) return Refuse(index, kind, reason::NOT_CONNECTED);
        if (!phone.session.empty()) return Refuse(index, kind, reason::ALREADY_IN_SESSION);
        if (!IsValidSessionName(name)) return Refuse(index, kind, reason::BAD_NAME);
        auto it = sessions.find(name);
        if (it == sessions.end()) return Refuse(index, kind, reason::NO_SUCH_SESSION);
        Session& session = it->second;
        // With maxPlayers 4 and three clients, 1 + 3 reaches the limit and the next phone is
        // refused.
        if (1 + int(session.clients.size()) >= session.maxPlayers)
            return Refuse(index, kind, reason::SESSION_FULL);
        const PeerId peer = nextPeer++;
        session.clients[peer] = index;
        phone.session = name;
        phone.isHost = false;
        phone.peer = peer;
        phone.membership = nextMembership++;
        // Both sides learn the same peer id: the joiner as its own, the host as the one to use for
        // Send and Kick.
        Answer(index, TransportEventKind::SessionJoined, {}, peer);
        Answer(session.host, TransportEventKind::PeerJoined, {}, peer);
    }

    std::vector<SessionListing> Listings() const {
        std::vector<std::pair<std::uint64_t, SessionListing>> ordered;
        for (const auto& [name, session] : sessions)
            ordered.emplace_back(session.order, SessionListing{.name = name,
                                                               .hostName = session.hostName,
                                                               .source = "relay",
                                                               .viaRelay = true,
                                                               .players = 1 + int(session.clients.size()),
                                                               .maxPlayers = session.maxPlayers});
        // The map runs by name; the creation number puts the oldest session first.
        std::sort(ordered.begin(), ordered.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<SessionListing> out;
        for (auto& [order, listing] : ordered)
            out.push_back(std::move(listing));
        return out;
    }

    void Find(std::size_t index, const std::string& name) {
        TransportEvent event;
        event.kind = TransportEventKind::SessionList;
        // A phone that is not connected still gets a SessionList, only an empty one, so its caller
        // is not left waiting.
        if (phones[index].connected) {
            for (SessionListing& listing : Listings())
                if (listing.name == name) event.sessions.push_back(std::move(listing));
        } else
            ++counters[std::string(reason::NOT_CONNECTED)];
        PutReliable(index, phones[index].now, conditions.latencySeconds, std::move(event));
    }

    /// The phone a datagram from `index` to `to` goes to, if the session has it.
    std::optional<std::size_t> Target(std::size_t index, PeerId to) const {
        const Phone& phone = phones[index];
        auto it = sessions.find(phone.session);
        if (it == sessions.end()) return std::nullopt;
        // A client reaches only the host, never another client.
        if (!phone.isHost) return to == HOST_PEER ? std::optional(it->second.host) : std::nullopt;
        auto client = it->second.clients.find(to);
        if (client == it->second.clients.end()) return std::nullopt;
        return client->second;
    }

    // False means refused on the spot, for size or for a peer not in the session. A lost datagram
    // still gives true, as a sender on a real network could not tell.
    bool Send(std::size_t index, PeerId to, Delivery delivery, std::span<const std::uint8_t> bytes) {
        if (bytes.size() > limits.maxDatagramBytes) {
            ++counters[std::string(reason::TOO_LARGE)];
            return false;
        }
        const auto target = Target(index, to);
        if (!target) {
            ++counters[std::string(reason::NOT_IN_SESSION)];
            return false;
        }
        const Phone& sender = phones[index];
        const std::uint64_t membership = phones[*target].membership;
        TransportEvent event;
        event.kind = TransportEventKind::Received;
        event.peer = sender.peer;
        event.delivery = delivery;
        event.data.assign(bytes.begin(), bytes.end());
        if (delivery == Delivery::Reliable) {
            // Each lost try adds a round trip: a latency of 0.05, no jitter and two losses give
            // 0.05 + 0.1 + 0.1 = 0.25. After MAX_RESENDS losses the next try counts as arrived,
            // here at 0.85.
            double delay = DatagramDelay();
            for (int resend = 0; resend < MAX_RESENDS && Draw() < conditions.lossShare; ++resend)
                delay += 2.0 * conditions.latencySeconds;
            PutReliable(*target, sender.now, delay, std::move(event), membership);
            return true;
        }
        if (Draw() < conditions.lossShare) {
            ++counters[std::string(LOST)];
            return true;
        }
        const int copies = Draw() < conditions.duplicateShare ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            // Each copy draws its own delay and goes past the reliable floor, so two copies may
            // arrive apart, with other datagrams between them.
            double delay = DatagramDelay();
            if (Draw() < conditions.reorderShare) delay += Draw() * conditions.latencySeconds;
            Put(*target, sender.now + delay, event, membership);
        }
        return true;
    }

    void Poll(std::size_t index, double now, std::vector<TransportEvent>& out) {
        Phone& phone = phones[index];
        phone.now = std::max(phone.now, now);
        while (!phone.inbox.empty() && phone.inbox.begin()->first.first <= phone.now) {
            // Taking the node out lets the event be moved rather than copied, and also removes an
            // event that is then skipped.
            auto node = phone.inbox.extract(phone.inbox.begin());
            const Pending& pending = node.mapped();
            if (pending.membership != 0 && pending.membership != phone.membership) continue;
            out.push_back(std::move(node.mapped().event));
        }
    }
};

namespace {

// One phone's handle on the hub. It shares ownership of the core, so it may outlive the MemoryHub;
// destroying it leaves the session as Leave does.
class MemoryTransport final : public Transport {
public:
    MemoryTransport(std::shared_ptr<MemoryHub::Core> core, std::size_t index)
        : core_(std::move(core)), index_(index) {}
    ~MemoryTransport() override { core_->Leave(index_); }

    void ConnectRelay() override {
        // Counts at once, while the answer takes the latency. A HostSession called right after is
        // thus not refused as unconnected, and its answer cannot overtake this one.
        core_->phones[index_].connected = true;
        core_->Answer(index_, TransportEventKind::RelayConnected);
    }
    void HostSession(const std::string& publicName, const std::string& hostName, int maxPlayers) override {
        core_->Host(index_, publicName, hostName, maxPlayers);
    }
    void FindSession(const std::string& publicName) override { core_->Find(index_, publicName); }
    void JoinSession(const std::string& publicName) override { core_->Join(index_, publicName); }
    bool Send(PeerId to, Delivery delivery, std::span<const std::uint8_t> bytes) override {
        return core_->Send(index_, to, delivery, bytes);
    }
    void Kick(PeerId peer, const std::string& why) override {
        // Does nothing when called by a client or for an unknown peer. The host cannot kick
        // itself, as HOST_PEER is never among the clients.
        const auto target = core_->phones[index_].isHost ? core_->Target(index_, peer) : std::nullopt;
        if (!target) return;
        const std::string text = (std::string(reason::KICKED) + why).substr(0, MAX_REASON_BYTES);
        core_->LeaveSession(*target, text);
        // The kicked phone hears it from the relay too, not only that it is out.
        core_->Answer(*target, TransportEventKind::SessionClosed, text);
    }
    void Leave() override { core_->Leave(index_); }
    void Poll(double nowSeconds, std::vector<TransportEvent>& out) override {
        core_->Poll(index_, nowSeconds, out);
    }
    std::size_t MaxDatagramBytes() const override { return core_->limits.maxDatagramBytes; }

private:
    std::shared_ptr<MemoryHub::Core> core_;
    std::size_t index_;
};

} // namespace

MemoryHub::MemoryHub(std::uint64_t seed, LinkConditions conditions, HubLimits limits)
    : core_(std::make_shared<Core>(seed, conditions, limits)) {}

MemoryHub::~MemoryHub() = default;

std::unique_ptr<Transport> MemoryHub::CreateTransport() {
    // The transport gets an index, not a pointer, because phones move when the list grows. Entries
    // are never removed, so an index keeps its meaning after other transports are gone.
    core_->phones.emplace_back();
    return std::make_unique<MemoryTransport>(core_, core_->phones.size() - 1);
}

std::vector<SessionListing> MemoryHub::Sessions() const {
    return core_->Listings();
}

HubCounters MemoryHub::Counters() const {
    return core_->counters;
}

} // namespace platform::net
