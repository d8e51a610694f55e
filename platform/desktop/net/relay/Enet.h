#pragma once
// ENet for platform/net's own sources only: the library's start-up, addresses and message sending.
#include "platform/desktop/net/RelayAddress.h"

#include <enet/enet.h>

#include <cstdint>
#include <span>

namespace platform::net::relay {

/// Starts ENet once for the process (it needs no per-host set-up after that); false if it cannot start.
bool StartEnet();

/// The ENet form of a parsed address; false when the host is not an IPv4 address.
bool ToEnetAddress(const RelayAddress& address, ENetAddress& out);

/// How long a link rides out silence (a tunnel, a lift, an app sent to the background) before ENet
/// gives the other end up, milliseconds of wall time; both ends of every link use it.
inline constexpr enet_uint32 LINK_TIMEOUT_MS = 20000;

/// Sets a new link's time-outs and turns off ENet's own thinning of unreliable packets: it drops them
/// whenever the round trip wobbles, which on a busy machine loses a third of a game's snapshots while the
/// link is far from full. The game paces its datagrams itself and the relay limits each phone's rate.
void ConfigureLink(ENetPeer* peer);

/// Caps how long ENet waits before it sends an unacknowledged reliable message again. ENet doubles the
/// wait after every loss without end, so under heavy loss a few losses in a row leave tens of seconds
/// between tries and the link dies of its time-out while the path still carries most packets; capped,
/// it keeps trying at a steady pace for as long as LINK_TIMEOUT_MS allows. Called before each service.
void CapResendWaits(ENetHost* host);

/// Queues one message to a peer: reliable ones in order on the reliable channel, the others unsequenced.
bool SendBytes(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes);

} // namespace platform::net::relay
