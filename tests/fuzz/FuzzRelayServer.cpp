// The relay's state machine fed a sequence of messages from several phones: greetings, hosting, look-ups,
// joins, datagrams, kicks, anchors and leavings in any order, each message any bytes. It must never crash,
// and what it counts must add up: every session has a host among its phones, a session's clients are
// phones of that session, and the per-address counts match what the relay holds.
//
// The relay's own source is compiled in here so that the fuzzer reaches its handling directly, with phones
// that are ENet peers of a host made for the purpose and never served: a loopback round trip per message
// would make each input cost milliseconds. The library's copy of that source is not linked in.
#include "platform/desktop/net/relay/RelayServer.cpp"

#include <cstdlib>

using namespace platform::net;

namespace {

constexpr int PHONES = 6;

void Check(bool condition) {
    if (!condition) std::abort();
}

ENetHost* PeerHost() {
    static ENetHost* host = [] {
        if (!relay::StartEnet()) std::abort();
        ENetAddress any{};
        enet_address_set_host_ip(&any, "127.0.0.1");
        ENetHost* made = enet_host_create(&any, PHONES, relay::CHANNEL_COUNT, 0, 0);
        if (!made) std::abort();
        return made;
    }();
    return host;
}

/// A peer in the state ENet leaves a newly connected one in, so that the relay can queue packets to it.
ENetPeer* ConnectedPeer(ENetHost* host, int index) {
    ENetPeer* peer = &host->peers[index];
    enet_peer_reset(peer);
    peer->channels = static_cast<ENetChannel*>(enet_malloc(relay::CHANNEL_COUNT * sizeof(ENetChannel)));
    peer->channelCount = relay::CHANNEL_COUNT;
    for (std::size_t c = 0; c < relay::CHANNEL_COUNT; ++c) {
        ENetChannel& channel = peer->channels[c];
        std::memset(&channel, 0, sizeof channel);
        enet_list_clear(&channel.incomingReliableCommands);
        enet_list_clear(&channel.incomingUnreliableCommands);
    }
    peer->state = ENET_PEER_STATE_CONNECTED;
    ++host->connectedPeers; // as ENet counts a connection; its reset counts it off
    // Two addresses, so that the per-address limits are met.
    enet_address_set_host_ip(&peer->address, index % 2 ? "127.0.0.2" : "127.0.0.3");
    peer->address.port = enet_uint16(40000 + index);
    return peer;
}

void CheckCounts(const RelayServer::Impl& relay) {
    std::unordered_map<enet_uint32, int> phones, sessions;
    for (const auto& [link, phone] : relay.phones) {
        ++phones[phone.address];
        if (phone.session.empty()) continue;
        const auto it = relay.sessions.find(phone.session);
        Check(it != relay.sessions.end());
        Check(phone.isHost ? it->second.host == &phone : it->second.clients.at(phone.id) == &phone);
    }
    for (const auto& [name, session] : relay.sessions) {
        Check(session.host && session.host->session == name && session.host->isHost);
        Check(int(session.clients.size()) + 1 <= session.maxPlayers);
        ++sessions[session.address];
    }
    for (const auto& [address, count] : relay.phonesByAddress)
        Check(count == phones[address] && count <= relay.settings.maxPhonesPerAddress);
    for (const auto& [address, count] : relay.sessionsByAddress)
        Check(count == sessions[address] && count <= relay.settings.maxSessionsPerAddress);
    Check(int(relay.sessions.size()) <= relay.settings.maxSessions);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ENetHost* host = PeerHost();
    RelayServer::Impl relay;
    relay.host = host;
    relay.capacity = PHONES - 1; // the last phone meets a full relay
    relay.settings.maxSessions = 3;
    relay.settings.maxPeersPerSession = 3;
    relay.settings.maxPhonesPerAddress = 2;
    relay.settings.maxSessionsPerAddress = 2;
    relay.settings.maxPacketsPerSecond = 50;
    relay.settings.maxQueuedBytes = 4096;
    relay.settings.maxAnchors = 8;
    for (const char* key : DROP_KEYS)
        relay.counters.drops[key] = 0;
    ENetPeer* peers[PHONES] = {};
    double now = 1000.0;

    // Each step: a byte naming the phone and what happens to it, then for a message its length byte and
    // its bytes. A phone that is not there yet connects first.
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t step = data[at++];
        const int index = step % PHONES;
        const int action = (step / PHONES) % 8;
        if (!peers[index]) {
            peers[index] = ConnectedPeer(host, index);
            ENetEvent connect{};
            connect.type = ENET_EVENT_TYPE_CONNECT;
            connect.peer = peers[index];
            relay.Handle(connect, now);
        }
        ENetPeer* peer = peers[index];
        if (action == 0) { // leaves, saying so or not
            ENetEvent leave{};
            leave.type = ENET_EVENT_TYPE_DISCONNECT;
            leave.peer = peer;
            leave.data = step & 1;
            relay.Handle(leave, now);
            enet_peer_reset(peer);
            peers[index] = nullptr;
        } else if (action == 1) { // time passes
            now += double(step % 64);
            relay.CheckIdle(now);
        } else if (at < size) { // a message on either channel
            const std::size_t length = std::min<std::size_t>(data[at++], size - at);
            ENetPacket* packet = enet_packet_create(data + at, length, ENET_PACKET_FLAG_RELIABLE);
            at += length;
            ENetEvent receive{};
            receive.type = ENET_EVENT_TYPE_RECEIVE;
            receive.peer = peer;
            receive.channelID = enet_uint8(action == 2 ? relay::UNRELIABLE_CHANNEL : relay::RELIABLE_CHANNEL);
            receive.packet = packet;
            relay.Handle(receive, now); // destroys the packet, as in Serve
        }
        relay.LetGoOffenders();
        for (int i = 0; i < PHONES; ++i)
            if (peers[i] && !relay.phones.contains(peers[i]) &&
                peers[i]->state != ENET_PEER_STATE_CONNECTED &&
                peers[i]->state != ENET_PEER_STATE_DISCONNECT_LATER) {
                enet_peer_reset(peers[i]);
                peers[i] = nullptr;
            }
        CheckCounts(relay);
    }
    relay.host = nullptr; // the host outlives the input; its peers are reset for the next one
    for (ENetPeer* peer : peers)
        if (peer) enet_peer_reset(peer);
    return 0;
}
