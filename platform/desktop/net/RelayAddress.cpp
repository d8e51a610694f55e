/*
 * Turns "ADDR:PORT" text into a relay address; only a numeric IPv4 host passes inet_pton, so no
 * host name is ever looked up.
 */
#include "platform/desktop/net/RelayAddress.h"

#include <arpa/inet.h>

#include <charconv>

namespace platform::net {

std::optional<RelayAddress> ParseRelayAddress(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string host(text.substr(0, colon));
    const std::string_view portText = text.substr(colon + 1);
    in_addr parsed{};
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1) return std::nullopt;
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character that is no digit, so "80x" ends early and is
    // refused.
    if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || port > 65535)
        return std::nullopt;
    return RelayAddress{host, std::uint16_t(port)};
}

} // namespace platform::net
