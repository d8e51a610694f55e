#pragma once
// The cloud anchors a relay serves, so that phones in separate processes resolve each other's anchors.
// It keeps its own link to the relay, opened with the first request.
#include "platform/ar/CloudAnchorStore.h"
#include "platform/desktop/net/RelayAddress.h"

#include <memory>

namespace platform::net {

std::unique_ptr<CloudAnchorStore> CreateRelayCloudAnchorStore(const RelayAddress& relay);

} // namespace platform::net
