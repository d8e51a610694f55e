#pragma once
// What the layer counts: traffic, and every datagram or message it dropped, by reason.
#include <cstdint>

namespace platform::net {

struct NetStats {
    std::uint64_t datagramsSent = 0;
    std::uint64_t datagramsReceived = 0;
    std::uint64_t bitsSent = 0;
    /// Bits of state updates sent (the figure per tick per phone).
    std::uint64_t stateBitsSent = 0;
    std::uint64_t ticks = 0;

    /// Datagrams that did not decode (dropped whole).
    std::uint64_t malformed = 0;
    /// Unreliable datagrams that arrived twice, or too late to tell (dropped).
    std::uint64_t duplicates = 0;
    /// Messages that make no sense in the session's state (a Welcome to the host, traffic before Hello).
    std::uint64_t unexpected = 0;
    /// State updates or events for an entity this phone does not have (usually just destroyed).
    std::uint64_t unknownEntity = 0;
    /// Host: state updates or destroys from a phone that does not own the entity.
    std::uint64_t notOwner = 0;
    /// Host: server-only events sent by a client, MultiplayerResetGame among them.
    std::uint64_t serverOnlyFromClient = 0;
    /// Host: entity events on an entity the sender does not have.
    std::uint64_t eventOnEntityNotHeld = 0;
    /// Host: entity creations with an id the sender may not hand out, or one already in use.
    std::uint64_t badEntityId = 0;
    /// Host: phones refused at the handshake (protocol version or schema mismatch).
    std::uint64_t refusedHandshakes = 0;
};

} // namespace platform::net
