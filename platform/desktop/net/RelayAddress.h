#pragma once
// Where a relay listens or is found: an IPv4 address and a UDP port, written "ADDR:PORT".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

/// The port a relay takes when none is named, and where a game looks for one on its own machine.
inline constexpr std::uint16_t DEFAULT_RELAY_PORT = 47150;
/// How long a phone keeps trying to reach its relay before it says that none answered, wall seconds.
inline constexpr double RELAY_CONNECT_GIVE_UP_SECONDS = 30.0;

struct RelayAddress {
    std::string host = "127.0.0.1"; ///< dotted IPv4
    std::uint16_t port = DEFAULT_RELAY_PORT;

    std::string Text() const { return host + ":" + std::to_string(port); }
};

/// "ADDR:PORT" with a dotted IPv4 address and a port of 0 to 65535; none for anything else.
std::optional<RelayAddress> ParseRelayAddress(std::string_view text);

} // namespace platform::net
