#include "platform/desktop/net/RelayServer.h"

#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"
#include "platform/desktop/net/relay/Enet.h"
#include "platform/desktop/net/relay/OversizeCheck.h"
#include "platform/desktop/net/relay/RelayProtocol.h"
#include "platform/net/SessionRules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::net {

using namespace relay;

namespace {

// Drop and refusal counters, all shown on every status line.
constexpr const char* DROP_KEYS[] = {
    "malformed",         "too_large",       "rate",           "reliable_flood",     "not_greeted",
    "version",           "bad_magic",       "not_in_session", "unknown_peer",       "name_taken",
    "too_many_sessions", "no_such_session", "session_full",   "already_in_session", "idle",
    "anchor_store_full", "relay_full",      "address_phones", "address_sessions",   "no_session",
    "queue_full",
};

/// Time a phone has to say Hello before the relay lets it go.
constexpr double GREETING_SECONDS = 5.0;
/// How often the idle check walks the phones.
constexpr double IDLE_CHECK_SECONDS = 0.25;
/// ENet reassembles nothing bigger than this: a bigger message is dropped inside ENet as its first
/// fragment arrives. The relay sees that fragment before ENet does (OversizeCheck), counts the message
/// as too large and lets its sender go; messages up to this size arrive and are counted by their own
/// check against MAX_MESSAGE_BYTES.
constexpr std::size_t ENET_PACKET_LIMIT = 4096;
/// Peer slots beyond the relay's phones, so that a phone that comes to a full relay is told so rather
/// than left unanswered.
constexpr int REFUSAL_SLOTS = 32;
/// What ENet keeps beside a queued packet's bytes (the packet and its command), counted against a
/// phone's queue so that many small answers weigh what they cost.
constexpr std::size_t PACKET_OVERHEAD_BYTES = 160;
/// Socket buffers for bursts: the relay takes in every phone's traffic on one socket, and ENet's 256 KiB
/// hold only a few milliseconds of it; the system caps the request at its own maximum.
constexpr int SOCKET_BUFFER_BYTES = 4 * 1024 * 1024;

// Steady clock, so setting the system time cannot make phones look idle or stretch a rate window.
// Only the difference of two readings means anything.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Bytes queued for one phone: counted up as the relay queues a packet for it and down when ENet frees
/// the packet (sent, for an unreliable one; acknowledged, for a reliable one). A phone that goes with
/// packets still queued leaves its count to those packets, and the last one frees it.
struct QueueCount {
    std::size_t bytes = 0;
    std::size_t packets = 0;
    bool orphaned = false;

    static std::size_t Cost(const ENetPacket* packet) { return packet->dataLength + PACKET_OVERHEAD_BYTES; }
    static void OnFreed(ENetPacket* packet) {
        auto* count = static_cast<QueueCount*>(packet->userData);
        count->bytes -= Cost(packet);
        if (--count->packets == 0 && count->orphaned) delete count;
    }
};

class QueueCountHandle {
public:
    QueueCountHandle() : count_(new QueueCount) {}
    ~QueueCountHandle() {
        if (!count_) return;
        if (count_->packets == 0)
            delete count_;
        else
            count_->orphaned = true;
    }
    QueueCountHandle(QueueCountHandle&& other) noexcept : count_(std::exchange(other.count_, nullptr)) {}
    QueueCountHandle& operator=(QueueCountHandle&&) = delete;
    QueueCount& operator*() const { return *count_; }
    QueueCount* get() const { return count_; }

private:
    QueueCount* count_;
};

struct Phone {
    ENetPeer* link = nullptr;
    QueueCountHandle queued;
    enet_uint32 address = 0;       ///< the source address, as ENet keeps it
    double sessionlessSince = 0.0; ///< greeted and in no session since then
    bool greeted = false;
    std::string session;
    bool isHost = false;
    PeerId id = 0;
    double lastHeard = 0.0;
    double windowStart = 0.0;
    int windowPackets = 0;  ///< unreliable ones this second
    int windowReliable = 0; ///< reliable ones this second
};

struct Session {
    Phone* host = nullptr;
    enet_uint32 address = 0; ///< the host's source address
    std::string hostName;
    int maxPlayers = 0;
    // Without the host, which is why player counts add 1 to its size.
    std::map<PeerId, Phone*> clients;
    std::uint64_t order = 0;
};

} // namespace

struct RelayServer::Impl {
    RelaySettings settings;
    ENetHost* host = nullptr;
    RelayAddress bound;
    std::unordered_map<ENetPeer*, Phone> phones;
    std::map<std::string, Session> sessions;
    std::map<std::uint64_t, std::string> sessionOrder;
    std::uint64_t nextOrder = 0;
    PeerId nextPeer = HOST_PEER + 1;
    SimulatedCloudAnchorStore anchors{std::random_device{}()};
    RelayCounters counters;
    int capacity = 0; ///< phones the relay serves; ENet has REFUSAL_SLOTS more peers to refuse others
    std::unordered_map<enet_uint32, int> phonesByAddress, sessionsByAddress;
    std::vector<ENetPeer*> oversized; ///< senders of a too large message, seen before ENet dropped it
    double lastIdleCheck = 0.0;
    double clock = 0.0; ///< the time of the traffic or check being handled
    double statusSince = Seconds();
    std::uint64_t statusIn = 0, statusOut = 0;

    ~Impl() {
        if (host) enet_host_destroy(host);
    }

    // Keys come from DROP_KEYS, which Open sets to zero, so the status line shows a counter before
    // its first drop.
    void Drop(const char* key) { ++counters.drops[key]; }

    /// Queues a packet for the phone against its queue budget; a phone past the budget is let go at the
    /// end of this Serve (its queue freed with its link). False when the packet was not queued.
    bool Queue(Phone& phone, std::uint8_t channel, ENetPacket* packet) {
        QueueCount& queued = *phone.queued;
        if (queued.bytes + QueueCount::Cost(packet) > settings.maxQueuedBytes) {
            enet_packet_destroy(packet);
            if (std::find(overQueued.begin(), overQueued.end(), phone.link) == overQueued.end())
                overQueued.push_back(phone.link);
            return false;
        }
        packet->userData = phone.queued.get();
        packet->freeCallback = QueueCount::OnFreed;
        queued.bytes += QueueCount::Cost(packet);
        ++queued.packets;
        if (enet_peer_send(phone.link, channel, packet) != 0) {
            enet_packet_destroy(packet); // runs OnFreed, which takes the count back
            return false;
        }
        ++counters.packetsOut;
        return true;
    }
    std::vector<ENetPeer*> overQueued;

    void Reply(Phone& phone, const Message& message) {
        const auto bytes = Encode(message);
        if (ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE))
            Queue(phone, RELIABLE_CHANNEL, packet);
    }
    void ReplyText(Phone& phone, Op op, std::string_view text) {
        Message m;
        m.op = op;
        m.text = std::string(text);
        Reply(phone, m);
    }
    void ReplyPeer(Phone& phone, Op op, PeerId peer, std::string_view text = {}) {
        Message m;
        m.op = op;
        m.peer = peer;
        m.text = std::string(text);
        Reply(phone, m);
    }

    // Counts the refusal and answers it. The phone stays connected and may ask again.
    void Refuse(Phone& phone, Op op, const char* key, std::string_view why) {
        Drop(key);
        ReplyText(phone, op, why);
    }

    /// Takes the phone out of its session; a host's leaving closes the session for every client.
    void LeaveSession(Phone& phone, std::string_view why) {
        auto it = sessions.find(phone.session);
        if (it == sessions.end()) return;
        Session& session = it->second;
        if (phone.isHost) {
            // Only a host that said goodbye "left"; one that went silent timed out.
            const std::string_view closing = why == reason::LEFT ? reason::HOST_LEFT
                                             : why == reason::TIMED_OUT || why == reason::IDLE
                                                 ? reason::HOST_TIMED_OUT
                                                 : reason::HOST_REMOVED;
            for (auto& [id, client] : session.clients) {
                client->session.clear();
                client->id = 0;
                client->sessionlessSince = clock;
                ReplyText(*client, Op::SessionClosed, closing);
            }
            sessionOrder.erase(session.order);
            if (--sessionsByAddress[session.address] <= 0) sessionsByAddress.erase(session.address);
            sessions.erase(it);
        } else {
            session.clients.erase(phone.id);
            ReplyPeer(*session.host, Op::PeerLeft, phone.id, why);
        }
        phone.session.clear();
        phone.isHost = false;
        phone.id = 0;
        phone.sessionlessSince = clock;
    }

    void Forget(ENetPeer* link, std::string_view why) {
        auto it = phones.find(link);
        if (it == phones.end()) return;
        LeaveSession(it->second, why);
        if (--phonesByAddress[it->second.address] <= 0) phonesByAddress.erase(it->second.address);
        phones.erase(it);
    }

    // The Bye is queued first because enet_peer_disconnect_later ends the link only after queued
    // packets have gone out. The Phone itself stays in the map until ENet reports the disconnect
    // and Forget erases it.
    void Let(Phone& phone, std::string_view why) {
        ReplyText(phone, Op::Bye, why);
        enet_peer_disconnect_later(phone.link, 0);
        LeaveSession(phone, why);
        phone.greeted = false;
    }

    void Hello(Phone& phone, const Message& m) {
        if (phone.greeted) return Drop("malformed");
        if (m.magic != MAGIC) {
            Drop("bad_magic");
            return Let(phone, reason::BAD_MAGIC);
        }
        if (m.version != PROTOCOL_VERSION) {
            Drop("version");
            return Let(phone, "protocol version " + std::to_string(m.version) +
                                  " refused; the relay speaks " + std::to_string(PROTOCOL_VERSION));
        }
        phone.greeted = true;
        phone.sessionlessSince = clock;
        Message welcome;
        welcome.op = Op::Welcome;
        welcome.version = PROTOCOL_VERSION;
        Reply(phone, welcome);
    }

    void Host(Phone& phone, const Message& m) {
        auto refuse = [&](const char* key, std::string_view why) {
            Refuse(phone, Op::HostRefused, key, why);
        };
        if (!phone.session.empty()) return refuse("already_in_session", reason::ALREADY_IN_SESSION);
        if (sessions.contains(m.name)) return refuse("name_taken", reason::NAME_TAKEN);
        if (int(sessions.size()) >= settings.maxSessions)
            return refuse("too_many_sessions", reason::TOO_MANY_SESSIONS);
        int& fromAddress = sessionsByAddress[phone.address];
        if (fromAddress >= settings.maxSessionsPerAddress)
            return refuse("address_sessions", reason::TOO_MANY_SESSIONS_FROM_NETWORK);
        ++fromAddress;
        Session& session = sessions[m.name];
        session.host = &phone;
        session.address = phone.address;
        session.hostName = m.hostName;
        session.maxPlayers = std::clamp(m.maxPlayers, 1, settings.maxPeersPerSession);
        session.order = nextOrder++;
        sessionOrder[session.order] = m.name;
        phone.session = m.name;
        phone.isHost = true;
        phone.id = HOST_PEER;
        Message hosted;
        hosted.op = Op::Hosted;
        Reply(phone, hosted);
    }

    void Join(Phone& phone, const Message& m) {
        auto refuse = [&](const char* key, std::string_view why) {
            Refuse(phone, Op::JoinRefused, key, why);
        };
        if (!phone.session.empty()) return refuse("already_in_session", reason::ALREADY_IN_SESSION);
        auto it = sessions.find(m.name);
        if (it == sessions.end()) return refuse("no_such_session", reason::NO_SUCH_SESSION);
        Session& session = it->second;
        // The host takes one place: with maxPlayers 4 and three clients, 1 + 3 reaches 4 and the
        // next phone is refused.
        if (1 + int(session.clients.size()) >= session.maxPlayers)
            return refuse("session_full", reason::SESSION_FULL);
        phone.session = m.name;
        phone.isHost = false;
        phone.id = nextPeer++;
        session.clients[phone.id] = &phone;
        ReplyPeer(*session.host, Op::PeerJoined, phone.id);
        ReplyPeer(phone, Op::Joined, phone.id);
    }

    /// One answer of a few bytes per look-up, found or not: no phone learns of sessions it has no code of.
    void Find(Phone& phone, const Message& m) {
        Message answer;
        answer.op = Op::Found;
        if (auto it = sessions.find(m.name); it != sessions.end()) {
            answer.flag = true;
            answer.listing = {.name = m.name,
                              .hostName = it->second.hostName,
                              .source = "relay",
                              .viaRelay = true,
                              .players = 1 + int(it->second.clients.size()),
                              .maxPlayers = it->second.maxPlayers};
        }
        Reply(phone, answer);
    }

    void Kick(Phone& phone, const Message& m) {
        // isHost is true only while the session exists, so at() below finds it.
        if (!phone.isHost) return Drop("not_in_session");
        Session& session = sessions.at(phone.session);
        auto it = session.clients.find(m.peer);
        if (it == session.clients.end()) return Drop("unknown_peer");
        // Taken before LeaveSession, which erases the entry the iterator points to; the Phone
        // lives in phones and outlasts it.
        Phone& client = *it->second;
        // The prefix and the host's own text share one limit, so the cut comes after joining them.
        const std::string why = (std::string(reason::KICKED) + m.text).substr(0, MAX_REASON_BYTES);
        // Tells the host with PeerLeft, as for any departure; the kicked phone then gets
        // SessionClosed and keeps its link to the relay.
        LeaveSession(client, why);
        ReplyText(client, Op::SessionClosed, why);
    }

    /// A datagram from a host to one client, or from a client to its host, with the sender's id in front.
    void Forward(Phone& phone, const Message& m, std::uint8_t channel) {
        auto it = sessions.find(phone.session);
        if (it == sessions.end()) return Drop("not_in_session");
        Phone* target = nullptr;
        if (phone.isHost) {
            auto client = it->second.clients.find(m.peer);
            if (client != it->second.clients.end()) target = client->second;
        } else if (m.peer == HOST_PEER) {
            target = it->second.host;
        }
        if (!target) return Drop("unknown_peer");
        const enet_uint32 flags =
            channel == RELIABLE_CHANNEL ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
        ENetPacket* packet = enet_packet_create(nullptr, DATA_HEADER_BYTES + m.payload.size(), flags);
        if (!packet) return;
        WriteDataHeader(packet->data, Op::Deliver, phone.id);
        if (!m.payload.empty())
            std::memcpy(packet->data + DATA_HEADER_BYTES, m.payload.data(), m.payload.size());
        Queue(*target, channel, packet);
    }

    // Works outside a session too, as all phones share one store. A full store is answered as
    // well, with flag false and the same request number, so the phone is not left waiting.
    void HostAnchor(Phone& phone, const Message& m) {
        Message answer;
        answer.op = Op::AnchorHosted;
        answer.request = m.request;
        if (int(anchors.size()) >= settings.maxAnchors) {
            Drop("anchor_store_full");
            answer.text = "anchor store full";
        } else {
            answer.flag = true;
            answer.text = anchors.Host(m.pose);
        }
        Reply(phone, answer);
    }

    void ResolveAnchor(Phone& phone, const Message& m) {
        Message answer;
        answer.op = Op::AnchorResolved;
        answer.request = m.request;
        if (const auto pose = anchors.Find(m.text)) {
            answer.flag = true;
            answer.pose = *pose;
        }
        Reply(phone, answer);
    }

    /// Counts the packet in its second: false when it is over the phone's rate for its channel.
    bool WithinRate(Phone& phone, std::uint8_t channel, double now) {
        if (now - phone.windowStart >= 1.0) {
            phone.windowStart = now;
            phone.windowPackets = phone.windowReliable = 0;
        }
        int& count = channel == RELIABLE_CHANNEL ? phone.windowReliable : phone.windowPackets;
        return ++count <= settings.maxPacketsPerSecond;
    }

    void Receive(Phone& phone, std::uint8_t channel, std::span<const std::uint8_t> bytes, double now) {
        ++counters.packetsIn;
        // ENet has acknowledged a reliable message by now, so its sender counts on its arrival: the
        // rate is kept by dropping only unreliable datagrams, and a phone over it on the reliable
        // channel is let go instead.
        if (!WithinRate(phone, channel, now)) {
            Drop(channel == RELIABLE_CHANNEL ? "reliable_flood" : "rate");
            if (channel == RELIABLE_CHANNEL && phone.greeted) Let(phone, reason::RELIABLE_FLOOD);
            return;
        }
        if (bytes.size() > MAX_MESSAGE_BYTES) return Drop("too_large");
        const std::optional<Message> decoded = Decode(bytes);
        if (!decoded || channel >= CHANNEL_COUNT) return Drop("malformed");
        const Message& m = *decoded;
        phone.lastHeard = now;
        if (m.op == Op::Hello) return Hello(phone, m);
        if (!phone.greeted) return Drop("not_greeted");
        // Only datagrams may travel unreliably; requests and answers need the ordered channel.
        if (m.op != Op::Send && channel != RELIABLE_CHANNEL) return Drop("malformed");
        switch (m.op) {
        case Op::Host:
            return Host(phone, m);
        case Op::Join:
            return Join(phone, m);
        case Op::Find:
            return Find(phone, m);
        case Op::Kick:
            return Kick(phone, m);
        case Op::Send:
            return Forward(phone, m, channel);
        case Op::AnchorHost:
            return HostAnchor(phone, m);
        case Op::AnchorResolve:
            return ResolveAnchor(phone, m);
        case Op::Still:
            return; // heard, which is all it is for
        default:
            return Drop("malformed"); // a relay-to-phone message sent the wrong way
        }
    }

    void CheckIdle(double now) {
        clock = now;
        if (now - lastIdleCheck < IDLE_CHECK_SECONDS) return;
        lastIdleCheck = now;
        for (auto& [link, phone] : phones) {
            if (link->state != ENET_PEER_STATE_CONNECTED) continue;
            const double allowed =
                phone.greeted ? settings.idleSeconds : std::min(settings.idleSeconds, GREETING_SECONDS);
            if (now - phone.lastHeard > allowed) {
                Drop("idle");
                Let(phone, reason::IDLE);
            } else if (phone.greeted && phone.session.empty() &&
                       now - phone.sessionlessSince > settings.joinWithinSeconds) {
                Drop("no_session");
                Let(phone, reason::NO_SESSION_IN_TIME);
            }
        }
    }

    /// Lets go at once of the phones whose queue ran over its budget and of the senders of too large
    /// messages, each counted once. An over-budget phone's link is reset, which frees what it held.
    void LetGoOffenders() {
        for (ENetPeer* link : overQueued) {
            auto it = phones.find(link);
            if (it == phones.end()) continue;
            Drop("queue_full");
            enet_peer_disconnect_now(link, 0);
            Forget(link, reason::TOO_MUCH_QUEUED);
        }
        overQueued.clear();
        for (ENetPeer* link : oversized) {
            auto it = phones.find(link);
            if (it == phones.end() || !it->second.greeted) continue;
            Drop("too_large");
            Let(it->second, reason::MESSAGE_TOO_LARGE);
        }
        oversized.clear();
    }

    /// A new link: refused with its reason when the relay or the phone's address has no room left.
    void Admit(ENetPeer* link, double now) {
        const enet_uint32 address = link->address.host;
        const char* key = nullptr;
        std::string_view why;
        if (int(phones.size()) >= capacity) {
            key = "relay_full";
            why = reason::RELAY_FULL;
        } else if (phonesByAddress[address] >= settings.maxPhonesPerAddress) {
            key = "address_phones";
            why = reason::TOO_MANY_FROM_NETWORK;
        }
        if (key) {
            if (phonesByAddress[address] == 0) phonesByAddress.erase(address);
            Drop(key);
            // Not a phone of the relay: nothing it says is heard, and its slot goes once the Bye is out.
            Message bye;
            bye.op = Op::Bye;
            bye.text = std::string(why);
            SendBytes(link, RELIABLE_CHANNEL, Encode(bye));
            enet_peer_disconnect_later(link, 0);
            return;
        }
        ConfigureLink(link);
        ++phonesByAddress[address];
        Phone& phone = phones[link];
        phone.link = link;
        phone.address = address;
        phone.lastHeard = now;
        phone.windowStart = now;
    }

    void Handle(const ENetEvent& event, double now) {
        clock = now;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            Admit(event.peer, now);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            auto it = phones.find(event.peer);
            if (it != phones.end())
                Receive(it->second, event.channelID, {event.packet->data, event.packet->dataLength}, now);
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            // A phone that said goodbye sends a non-zero code; silence until ENet gave up is a time-out.
            Forget(event.peer, event.data != 0 ? reason::LEFT : reason::TIMED_OUT);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
};

namespace {

/// The relay whose Serve runs on this thread: ENet's datagram hook has no room for it.
thread_local RelayServer::Impl* serving = nullptr;

/// Runs on every datagram before ENet reads it: notes the sender of a fragment of a too large message.
int ENET_CALLBACK SeeOversized(ENetHost* host, ENetEvent*) {
    if (!serving) return 0;
    const auto peer =
        OversizedMessagePeer({host->receivedData, host->receivedDataLength}, host->maximumPacketSize);
    if (!peer || *peer >= host->peerCount) return 0;
    ENetPeer* link = &host->peers[*peer];
    if (link->address.host != host->receivedAddress.host || link->address.port != host->receivedAddress.port)
        return 0;
    if (std::find(serving->oversized.begin(), serving->oversized.end(), link) == serving->oversized.end())
        serving->oversized.push_back(link);
    return 0;
}

} // namespace

RelayServer::RelayServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type. Destroying Impl ends the ENet host without a Bye;
// Close sends those.
RelayServer::~RelayServer() = default;

std::unique_ptr<RelayServer> RelayServer::Open(const RelaySettings& settings, std::string& error) {
    if (!StartEnet()) {
        error = "the network library could not start";
        return nullptr;
    }
    ENetAddress address{};
    if (!ToEnetAddress(settings.listen, address)) {
        error = "not an IPv4 address: " + settings.listen.host;
        return nullptr;
    }
    // Room for every session full, and for phones that are still looking up a session or greeting.
    const int wanted = settings.maxSessions * settings.maxPeersPerSession + 64;
    const int capacity = std::clamp(wanted, 1, MAX_RELAY_PHONES - REFUSAL_SLOTS);
    ENetHost* host = enet_host_create(&address, std::size_t(capacity + REFUSAL_SLOTS), CHANNEL_COUNT, 0, 0);
    if (!host) {
        error = "cannot listen on " + settings.listen.Text() + " (in use?)";
        return nullptr;
    }
    host->maximumPacketSize = ENET_PACKET_LIMIT;
    host->intercept = SeeOversized;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, SOCKET_BUFFER_BYTES);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, SOCKET_BUFFER_BYTES);
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->host = host;
    impl->capacity = capacity;
    ENetAddress actual{};
    impl->bound = settings.listen;
    if (enet_socket_get_address(host->socket, &actual) == 0) impl->bound.port = actual.port;
    for (const char* key : DROP_KEYS)
        impl->counters.drops[key] = 0;
    return std::unique_ptr<RelayServer>(new RelayServer(std::move(impl)));
}

RelayAddress RelayServer::address() const {
    return impl_->bound;
}

void RelayServer::Serve(int waitMilliseconds) {
    CapResendWaits(impl_->host);
    serving = impl_.get();
    ENetEvent event;
    int got = enet_host_service(impl_->host, &event, enet_uint32(std::max(0, waitMilliseconds)));
    const double now = Seconds();
    while (got > 0) {
        impl_->Handle(event, now);
        got = enet_host_check_events(impl_->host, &event);
    }
    serving = nullptr;
    impl_->LetGoOffenders();
    impl_->CheckIdle(now);
    // What the handling queued leaves at the start of the next Serve, before it waits: ENet walks every
    // peer on each send, so a flush of its own here would cost a third more on a full relay.
}

// Queues a Bye for each phone before its disconnect, then flushes, because no further Serve may
// come to send them.
void RelayServer::Close() {
    for (auto& [link, phone] : impl_->phones) {
        impl_->ReplyText(phone, Op::Bye, reason::RELAY_STOPPED);
        enet_peer_disconnect_later(link, 0);
    }
    enet_host_flush(impl_->host);
}

RelayCounters RelayServer::Counters() const {
    RelayCounters counters = impl_->counters;
    counters.sessions = int(impl_->sessions.size());
    counters.phones = int(impl_->phones.size());
    return counters;
}

// Starts a new measuring span with each call, so two callers would shorten each other's rates. If
// packetsIn goes from 500 to 1500 in 2 seconds, the line shows in/s=500.0.
std::string RelayServer::StatusLine() {
    const RelayCounters c = Counters();
    const double now = Seconds();
    // The lower bound keeps two calls in the same instant from dividing by zero.
    const double span = std::max(1e-3, now - impl_->statusSince);
    const std::uint64_t in = c.packetsIn - impl_->statusIn, out = c.packetsOut - impl_->statusOut;
    impl_->statusSince = now;
    impl_->statusIn = c.packetsIn;
    impl_->statusOut = c.packetsOut;
    char rates[96];
    std::snprintf(rates, sizeof rates, " in/s=%.1f out/s=%.1f", double(in) / span, double(out) / span);
    std::string line = "status sessions=" + std::to_string(c.sessions) +
                       " phones=" + std::to_string(c.phones) + rates + " drops";
    for (const auto& [key, count] : c.drops)
        line += " " + key + "=" + std::to_string(count);
    return line;
}

} // namespace platform::net
