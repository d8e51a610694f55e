#pragma once
// ENet for platform/net's own sources only: the library's start-up, addresses and message sending.
#include "platform/net/RelayAddress.h"

#include <enet/enet.h>

#include <cstdint>
#include <span>

namespace platform::net::relay {

/// Starts ENet once for the process (it needs no per-host set-up after that); false if it cannot start.
bool StartEnet();

/// The ENet form of a parsed address; false when the host is not an IPv4 address.
bool ToEnetAddress(const RelayAddress& address, ENetAddress& out);

/// Queues one message to a peer: reliable ones in order on the reliable channel, the others unsequenced.
bool SendBytes(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes);

} // namespace platform::net::relay
