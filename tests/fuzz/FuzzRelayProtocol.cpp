// Feeds arbitrary packets to the relay protocol's decoder: hostile bytes must be refused cleanly, and
// whatever decodes must encode back to exactly the same bytes (one canonical form per message), so the
// relay and the phones can never read one message two ways.
#include "platform/desktop/net/relay/RelayProtocol.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace platform::net::relay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto message = Decode({data, size});
    if (!message) return 0;
    const std::vector<std::uint8_t> again = Encode(*message);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    return 0;
}
