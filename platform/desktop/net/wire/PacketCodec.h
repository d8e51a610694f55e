#pragma once
// Datagrams to messages and back. Decoding is all or nothing: a datagram with any malformed message
// yields nothing, so no part of it reaches game state.
#include "platform/desktop/net/wire/Messages.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::net::wire {

struct Datagram {
    std::uint32_t sequence = 0;
    std::vector<Message> messages;
};

/// Bits a message takes on the wire, its kind included.
std::size_t MeasureMessage(const Message& message, const SchemaDesc& schema);
/// Bits of the datagram header.
inline constexpr std::size_t DATAGRAM_HEADER_BITS = 32;

/// The datagram's bytes; the caller keeps it within the transport's limit by measuring first.
std::vector<std::uint8_t> EncodeDatagram(const Datagram& datagram, const SchemaDesc& schema);
/// Nothing when the bytes are not a well-formed datagram of this schema.
std::optional<Datagram> DecodeDatagram(std::span<const std::uint8_t> bytes, const SchemaDesc& schema);

} // namespace platform::net::wire
