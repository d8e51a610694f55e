#include "platform/desktop/net/RelayServer.h"

#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"
#include "platform/desktop/net/relay/Enet.h"
#include "platform/desktop/net/relay/RelayProtocol.h"
#include "platform/net/SessionRules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <unordered_map>

namespace platform::net {

using namespace relay;

namespace {

// Drop and refusal counters, all shown on every status line.
constexpr const char* DROP_KEYS[] = {
    "malformed",      "too_large",          "rate",       "not_greeted",       "version",
    "not_in_session", "unknown_peer",       "name_taken", "too_many_sessions", "no_such_session",
    "session_full",   "already_in_session", "idle",       "anchor_store_full", "reliable_flood",
};

/// Time a phone has to say Hello before the relay lets it go.
constexpr double GREETING_SECONDS = 5.0;
/// How often the idle check walks the phones.
constexpr double IDLE_CHECK_SECONDS = 0.25;
/// ENet reassembles nothing bigger than this; a bigger message still arrives whole to be counted.
constexpr std::size_t ENET_PACKET_LIMIT = 4096;
/// Socket buffers for bursts: the relay takes in every phone's traffic on one socket, and ENet's 256 KiB
/// hold only a few milliseconds of it; the system caps the request at its own maximum.
constexpr int SOCKET_BUFFER_BYTES = 4 * 1024 * 1024;

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Phone {
    ENetPeer* link = nullptr;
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
    std::string hostName;
    int maxPlayers = 0;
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
    double lastIdleCheck = 0.0;
    double statusSince = Seconds();
    std::uint64_t statusIn = 0, statusOut = 0;

    ~Impl() {
        if (host) enet_host_destroy(host);
    }

    void Drop(const char* key) { ++counters.drops[key]; }

    void Reply(Phone& phone, const Message& message) {
        const auto bytes = Encode(message);
        if (SendBytes(phone.link, RELIABLE_CHANNEL, bytes)) ++counters.packetsOut;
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
            for (auto& [id, client] : session.clients) {
                client->session.clear();
                client->id = 0;
                ReplyText(*client, Op::SessionClosed, reason::HOST_LEFT);
            }
            sessionOrder.erase(session.order);
            sessions.erase(it);
        } else {
            session.clients.erase(phone.id);
            ReplyPeer(*session.host, Op::PeerLeft, phone.id, why);
        }
        phone.session.clear();
        phone.isHost = false;
        phone.id = 0;
    }

    void Forget(ENetPeer* link, std::string_view why) {
        auto it = phones.find(link);
        if (it == phones.end()) return;
        LeaveSession(it->second, why);
        phones.erase(it);
    }

    void Let(Phone& phone, std::string_view why) {
        ReplyText(phone, Op::Bye, why);
        enet_peer_disconnect_later(phone.link, 0);
        LeaveSession(phone, why);
        phone.greeted = false;
    }

    void Hello(Phone& phone, const Message& m) {
        if (phone.greeted) return Drop("malformed");
        if (m.magic != MAGIC || m.version != PROTOCOL_VERSION) {
            Drop("version");
            return Let(phone, "protocol version " + std::to_string(m.version) +
                                  " refused; the relay speaks " + std::to_string(PROTOCOL_VERSION));
        }
        phone.greeted = true;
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
        Session& session = sessions[m.name];
        session.host = &phone;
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
        if (1 + int(session.clients.size()) >= session.maxPlayers)
            return refuse("session_full", reason::SESSION_FULL);
        phone.session = m.name;
        phone.isHost = false;
        phone.id = nextPeer++;
        session.clients[phone.id] = &phone;
        ReplyPeer(*session.host, Op::PeerJoined, phone.id);
        ReplyPeer(phone, Op::Joined, phone.id);
    }

    void List(Phone& phone) {
        std::vector<SessionListing> listings;
        listings.reserve(sessions.size());
        for (const auto& [order, name] : sessionOrder) {
            const Session& s = sessions.at(name);
            listings.push_back({.name = name,
                                .hostName = s.hostName,
                                .source = "relay",
                                .viaRelay = true,
                                .players = 1 + int(s.clients.size()),
                                .maxPlayers = s.maxPlayers});
        }
        for (const auto& part : EncodeSessionList(listings))
            if (SendBytes(phone.link, RELIABLE_CHANNEL, part)) ++counters.packetsOut;
    }

    void Kick(Phone& phone, const Message& m) {
        if (!phone.isHost) return Drop("not_in_session");
        Session& session = sessions.at(phone.session);
        auto it = session.clients.find(m.peer);
        if (it == session.clients.end()) return Drop("unknown_peer");
        Phone& client = *it->second;
        const std::string why = (std::string(reason::KICKED) + m.text).substr(0, MAX_REASON_BYTES);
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
        if (enet_peer_send(target->link, channel, packet) != 0)
            enet_packet_destroy(packet);
        else
            ++counters.packetsOut;
    }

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
        case Op::List:
            return List(phone);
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
        if (now - lastIdleCheck < IDLE_CHECK_SECONDS) return;
        lastIdleCheck = now;
        for (auto& [link, phone] : phones) {
            if (link->state != ENET_PEER_STATE_CONNECTED) continue;
            const double allowed =
                phone.greeted ? settings.idleSeconds : std::min(settings.idleSeconds, GREETING_SECONDS);
            if (now - phone.lastHeard <= allowed) continue;
            Drop("idle");
            Let(phone, reason::IDLE);
        }
    }

    void Handle(const ENetEvent& event, double now) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            ConfigureLink(event.peer);
            Phone& phone = phones[event.peer];
            phone.link = event.peer;
            phone.lastHeard = now;
            phone.windowStart = now;
            break;
        }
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

RelayServer::RelayServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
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
    // Room for every session full, and for phones that are looking at the list or still greeting.
    const int wanted = settings.maxSessions * settings.maxPeersPerSession + 64;
    const std::size_t peerCount = std::size_t(std::clamp(wanted, 1, MAX_RELAY_PHONES));
    ENetHost* host = enet_host_create(&address, peerCount, CHANNEL_COUNT, 0, 0);
    if (!host) {
        error = "cannot listen on " + settings.listen.Text() + " (in use?)";
        return nullptr;
    }
    host->maximumPacketSize = ENET_PACKET_LIMIT;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, SOCKET_BUFFER_BYTES);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, SOCKET_BUFFER_BYTES);
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->host = host;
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
    ENetEvent event;
    int got = enet_host_service(impl_->host, &event, enet_uint32(std::max(0, waitMilliseconds)));
    const double now = Seconds();
    while (got > 0) {
        impl_->Handle(event, now);
        got = enet_host_check_events(impl_->host, &event);
    }
    impl_->CheckIdle(now);
    // What the handling queued leaves at the start of the next Serve, before it waits: ENet walks every
    // peer on each send, so a flush of its own here would cost a third more on a full relay.
}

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

std::string RelayServer::StatusLine() {
    const RelayCounters c = Counters();
    const double now = Seconds();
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
