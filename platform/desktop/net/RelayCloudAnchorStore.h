#pragma once
// The cloud anchors a relay serves, so that phones in separate processes resolve each other's anchors.
// It keeps its own link to the relay, opened with the first request.
#include "platform/ar/CloudAnchorStore.h"
#include "platform/desktop/net/RelayAddress.h"

#include <memory>

namespace platform::net {

/// giveUpSeconds: how long the link tries to reach the relay before requests are answered with the
/// reason (wall time).
std::unique_ptr<CloudAnchorStore>
CreateRelayCloudAnchorStore(const RelayAddress& relay, double giveUpSeconds = RELAY_CONNECT_GIVE_UP_SECONDS);

} // namespace platform::net
