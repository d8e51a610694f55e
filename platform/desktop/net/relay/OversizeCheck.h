#pragma once
// ENet drops a message longer than its host's packet limit as its first fragment arrives, unacknowledged
// and uncounted, and the sender resends it until its link gives up. The relay looks at each datagram
// before ENet does to learn who sent such a message, so it can count it and tell the sender.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::net::relay {

/// The ENet peer number a datagram is addressed to, when it carries a fragment of a message longer than
/// limitBytes; none for any other datagram (a malformed one included: ENet refuses that itself).
std::optional<std::uint16_t> OversizedMessagePeer(std::span<const std::uint8_t> datagram,
                                                  std::size_t limitBytes);

} // namespace platform::net::relay
