#pragma once
// The Transport of a phone that talks to a `dribbix relay` over UDP (ENet).
#include "platform/desktop/net/RelayAddress.h"
#include "platform/net/Transport.h"

#include <memory>

namespace platform::net {

/// A link to the relay at the address; nothing is sent before ConnectRelay, which keeps trying for
/// giveUpSeconds of wall time before it reports RelayConnectFailed.
std::unique_ptr<Transport> CreateRelayTransport(const RelayAddress& relay,
                                                double giveUpSeconds = RELAY_CONNECT_GIVE_UP_SECONDS);

} // namespace platform::net
