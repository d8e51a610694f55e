#pragma once
// The Transport of a phone that talks to a `dribbix relay` over UDP (ENet).
#include "platform/desktop/net/RelayAddress.h"
#include "platform/net/Transport.h"

#include <memory>

namespace platform::net {

/// A link to the relay at the address; nothing is sent before ConnectRelay.
std::unique_ptr<Transport> CreateRelayTransport(const RelayAddress& relay);

} // namespace platform::net
