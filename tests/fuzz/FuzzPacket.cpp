// Feeds arbitrary bytes to the packet decoder, twice over: as one datagram, which must either fail
// cleanly or decode to messages that encode back to a datagram that decodes the same; and as a sequence
// of datagrams from a joined client to a hosting session layer, which must drop what it cannot use and
// never crash.
#include "tests/fuzz/FuzzSession.h"

using namespace platform::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SchemaDesc& schema = game::NetworkSchema();

    // One hostile datagram: fails, or survives a round trip unchanged.
    if (auto datagram = wire::DecodeDatagram({data, size}, schema)) {
        const auto bytes = wire::EncodeDatagram(*datagram, schema);
        std::size_t bits = wire::DATAGRAM_HEADER_BITS;
        for (const auto& m : datagram->messages)
            bits += wire::MeasureMessage(m, schema);
        fuzz::Check(bytes.size() == (bits + 7) / 8);
        auto again = wire::DecodeDatagram(bytes, schema);
        fuzz::Check(again && wire::EncodeDatagram(*again, schema) == bytes);
    }

    // A sequence from a joined client to a host with one entity of its own.
    fuzz::SessionPhone host(true);
    host.ReceiveSequence(fuzz::CLIENT_PEER, data, size);
    return 0;
}
