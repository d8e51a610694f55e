#include "platform/desktop/net/relay/Enet.h"

#include "platform/desktop/net/relay/RelayProtocol.h"

#include <enet/time.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace platform::net::relay {

bool StartEnet() {
    static std::once_flag once;
    static bool started = false;
    // Later calls skip this and return the first result, so a failed start is not tried again.
    std::call_once(once, [] {
        started = enet_initialize() == 0;
        if (started) std::atexit(enet_deinitialize);
    });
    return started;
}

bool ToEnetAddress(const RelayAddress& address, ENetAddress& out) {
    if (enet_address_set_host_ip(&out, address.host.c_str()) != 0) return false;
    out.port = address.port;
    return true;
}

void ConfigureLink(ENetPeer* peer) {
    // A peer that acknowledges nothing for the whole time-out is gone; with the resend waits capped,
    // the time-out alone decides, never a count of losses in a row.
    enet_peer_timeout(peer, 0, LINK_TIMEOUT_MS, LINK_TIMEOUT_MS);
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

void CapResendWaits(ENetHost* host) {
    // At least a second, more on a slow path (twice its round trip), never more than a few seconds.
    constexpr enet_uint32 CAP_MIN_MS = 1000, CAP_MAX_MS = 3000;
    for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
        ENetList& sent = peer->sentReliableCommands;
        if (peer->state == ENET_PEER_STATE_DISCONNECTED || enet_list_empty(&sent)) continue;
        const enet_uint32 cap = std::clamp(2 * peer->roundTripTime, CAP_MIN_MS, CAP_MAX_MS);
        bool capped = false;
        for (ENetListIterator it = enet_list_begin(&sent); it != enet_list_end(&sent);
             it = enet_list_next(it)) {
            auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
            if (command->roundTripTimeout > cap) {
                command->roundTripTimeout = cap;
                capped = true;
            }
        }
        // ENet looks at a peer's sent messages again only at its next time-out, set from the oldest one.
        const auto* oldest = reinterpret_cast<const ENetOutgoingCommand*>(enet_list_front(&sent));
        const enet_uint32 due = oldest->sentTime + oldest->roundTripTimeout;
        if (capped && ENET_TIME_LESS(due, peer->nextTimeout)) peer->nextTimeout = due;
    }
}

bool SendBytes(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    const enet_uint32 flags =
        channel == RELIABLE_CHANNEL ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (!packet) return false;
    // ENet takes the packet over only when the send succeeds; after a refusal it is still ours to
    // free.
    if (enet_peer_send(peer, channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

} // namespace platform::net::relay
