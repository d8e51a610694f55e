// The client side of the session layer: a phone the host has welcomed receives any sequence of datagrams
// from its host (scene loads, entities created and destroyed, states, events, acknowledgements, a second
// welcome or a refusal) and must drop what it cannot use and never crash. The datagrams are framed as for
// fuzz_packet, whose seeds serve here too.
#include "tests/fuzz/FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SessionPhone client(false);
    fuzz::Check(client.layer().IsConnected());
    client.ReceiveSequence(platform::net::HOST_PEER, data, size);
    return 0;
}
