#pragma once
// The relay's own wire protocol: one message per ENet packet, a type byte then its fields in little-endian
// order, texts as a length byte and printable ASCII. A phone opens with Hello (magic and version); the
// relay answers Welcome or Bye. Every decoded field is checked, and a message that fails any check or has
// bytes left over is refused whole.
#include "platform/ar/Pose.h"
#include "platform/net/SessionRules.h"
#include "platform/net/Transport.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::net::relay {

inline constexpr std::uint32_t MAGIC = 0x58425244; // "DRBX"
/// 2: a phone looks up one session by its name (Find, Found) instead of asking for the whole list.
inline constexpr std::uint16_t PROTOCOL_VERSION = 2;
/// Relay control and reliable datagrams share one ordered channel, so a client's datagrams never reach
/// the host before the notice that the client joined. Unreliable datagrams go unsequenced on their own.
inline constexpr std::uint8_t RELIABLE_CHANNEL = 0;
inline constexpr std::uint8_t UNRELIABLE_CHANNEL = 1;
inline constexpr std::size_t CHANNEL_COUNT = 2;
/// Type byte and peer id in front of a forwarded datagram.
inline constexpr std::size_t DATA_HEADER_BYTES = 5;
/// Longest message of either side: a full datagram with its header (every control message is shorter).
inline constexpr std::size_t MAX_MESSAGE_BYTES = MAX_DATAGRAM_BYTES + DATA_HEADER_BYTES;

enum class Op : std::uint8_t {
    // phone to relay
    Hello = 1,
    Host = 2,
    Find = 3,
    Join = 4,
    Send = 5,
    Kick = 6,
    AnchorHost = 7,
    AnchorResolve = 8,
    Still = 9, ///< nothing to say: keeps a quiet phone from being let go as idle
    // relay to phone
    Welcome = 32,
    Bye = 33,
    Hosted = 34,
    HostRefused = 35,
    Found = 36,
    Joined = 37,
    JoinRefused = 38,
    PeerJoined = 39,
    PeerLeft = 40,
    SessionClosed = 41,
    Deliver = 42,
    AnchorHosted = 43,
    AnchorResolved = 44,
};

/// One decoded message; only the fields of its type are meaningful.
struct Message {
    Op op = Op::Hello;
    std::uint32_t magic = 0;
    std::uint16_t version = 0;
    std::string name;                      ///< Host, Join, Find: the session's public name
    std::string hostName;                  ///< Host
    std::string text;                      ///< reasons; AnchorHosted and AnchorResolve: the cloud anchor id
    int maxPlayers = 0;                    ///< Host
    PeerId peer = 0;                       ///< Send: to; Deliver: from; Joined, PeerJoined, PeerLeft, Kick
    std::uint32_t request = 0;             ///< anchor requests and their answers
    bool flag = false;                     ///< Found, AnchorResolved: found; AnchorHosted: hosted
    SessionListing listing;                ///< Found, when found
    Pose pose;                             ///< AnchorHost; AnchorResolved when found
    std::span<const std::uint8_t> payload; ///< Send, Deliver: views the decoded bytes
};

std::vector<std::uint8_t> Encode(const Message& message);
/// The message, or none when the bytes are not one well-formed message.
std::optional<Message> Decode(std::span<const std::uint8_t> bytes);

/// Send and Deliver carry the same header, so the relay forwards a datagram by rewriting five bytes.
void WriteDataHeader(std::uint8_t* out, Op op, PeerId peer);

} // namespace platform::net::relay
