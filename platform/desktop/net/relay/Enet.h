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

/// Sets a new link's time-outs and turns off ENet's own thinning of unreliable packets: it drops them
/// whenever the round trip wobbles, which on a busy machine loses a third of a game's snapshots while the
/// link is far from full. The game paces its datagrams itself and the relay limits each phone's rate.
void ConfigureLink(ENetPeer* peer);

/// Queues one message to a peer: reliable ones in order on the reliable channel, the others unsequenced.
bool SendBytes(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes);

} // namespace platform::net::relay
