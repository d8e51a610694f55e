#pragma once
// How a game reaches its relay: the one --relay names, or the one on this machine's default port. When
// no relay holds that port, the game starts one inside itself there (served on a thread of its own), so
// a second game on the same machine finds it. Nothing is looked for or started before a phone first
// asks for a link, so single-player games never pay for it.
#include "platform/ar/CloudAnchorStore.h"
#include "platform/desktop/net/RelayAddress.h"
#include "platform/net/Transport.h"

#include <memory>
#include <optional>

namespace platform::net {

class RelayAccess {
public:
    /// named: the relay to use; none: 127.0.0.1 at localPort, started here when no relay holds it.
    explicit RelayAccess(std::optional<RelayAddress> named = std::nullopt,
                         std::uint16_t localPort = DEFAULT_RELAY_PORT);
    ~RelayAccess();
    RelayAccess(const RelayAccess&) = delete;
    RelayAccess& operator=(const RelayAccess&) = delete;

    /// A session link to the relay (not yet connected).
    std::unique_ptr<Transport> OpenTransport();
    /// The relay's cloud-anchor store.
    std::unique_ptr<CloudAnchorStore> OpenCloudAnchorStore();
    /// The relay phones reach; the first call finds or starts it and logs which.
    RelayAddress Address();
    /// The relay phones reach is on this machine: a loopback address, or this machine's default port.
    /// Looks for nothing and starts nothing.
    bool OnThisMachine() const;
    /// A relay was started inside this process.
    bool embedded() const { return embedded_ != nullptr; }

private:
    struct Embedded;
    std::optional<RelayAddress> named_;
    std::uint16_t localPort_;
    std::optional<RelayAddress> resolved_;
    std::unique_ptr<Embedded> embedded_;
};

} // namespace platform::net
