#include "platform/desktop/net/relay/OversizeCheck.h"

#include <enet/enet.h>

#include <cstring>

namespace platform::net::relay {
namespace {

std::uint16_t Read16(const std::uint8_t* at) {
    return std::uint16_t(at[0] << 8 | at[1]);
}
std::uint32_t Read32(const std::uint8_t* at) {
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

} // namespace

std::optional<std::uint16_t> OversizedMessagePeer(std::span<const std::uint8_t> datagram,
                                                  std::size_t limitBytes) {
    // The header: the peer number with flags in its top bits, then the sent time when flagged. The
    // relay's host uses neither checksums nor compression, so a compressed datagram is not its traffic.
    if (datagram.size() < 2) return std::nullopt;
    const std::uint16_t peerField = Read16(datagram.data());
    if (peerField & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return std::nullopt;
    const std::uint16_t peer =
        peerField & ~std::uint16_t(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    std::size_t at = (peerField & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    // Each command: its fixed part, whose size ENet's own table gives, then for sends their data.
    while (at + sizeof(ENetProtocolCommandHeader) <= datagram.size()) {
        const std::uint8_t command = datagram[at] & ENET_PROTOCOL_COMMAND_MASK;
        const std::size_t fixed = enet_protocol_command_size(command);
        if (fixed == 0 || at + fixed > datagram.size()) return std::nullopt;
        const std::uint8_t* body = datagram.data() + at;
        std::size_t data = 0;
        switch (command) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            data = Read16(body + offsetof(ENetProtocolSendReliable, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            data = Read16(body + offsetof(ENetProtocolSendUnreliable, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            data = Read16(body + offsetof(ENetProtocolSendUnsequenced, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            if (Read32(body + offsetof(ENetProtocolSendFragment, totalLength)) > limitBytes) return peer;
            data = Read16(body + offsetof(ENetProtocolSendFragment, dataLength));
            break;
        default:
            break;
        }
        at += fixed + data;
    }
    return std::nullopt;
}

} // namespace platform::net::relay
