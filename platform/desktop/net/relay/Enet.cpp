/*
 * Wraps the ENet calls a relay link needs: starting the library, filling in an address, tuning a
 * new peer and handing over a message, with a failure of ENet's reported as false.
 */
#include "platform/desktop/net/relay/Enet.h"

#include "platform/desktop/net/relay/RelayProtocol.h"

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
    // A peer ENet hears nothing from (acknowledgements included) is gone after 2 to 5 seconds.
    constexpr enet_uint32 TIMEOUT_MIN_MS = 2000, TIMEOUT_MAX_MS = 5000;
    enet_peer_timeout(peer, 0, TIMEOUT_MIN_MS, TIMEOUT_MAX_MS);
    // The closing 0 is the deceleration: the throttle may rise but not fall.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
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
