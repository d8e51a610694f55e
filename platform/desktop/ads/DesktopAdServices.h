#pragma once
// Wiring of the two simulated ad networks into an engine.
#include "platform/desktop/ads/DesktopFirstAdNetwork.h"
#include "platform/desktop/ads/DesktopSecondAdNetwork.h"

namespace engine {
class Engine;
}

namespace platform {

/// The desktop ad networks provided to one engine; the front end draws their videos and closes them.
struct DesktopAdServices {
    DesktopFirstAdNetwork& first;
    DesktopSecondAdNetwork& second;
};

/// Creates both networks, owned and ticked by the engine's DesktopServiceHost, and provides them as
/// FirstAdNetwork and SecondAdNetwork.
DesktopAdServices ProvideDesktopAdServices(engine::Engine& engine, const SimulatedAdSettings& first = {},
                                           const SimulatedAdSettings& second = {});

} // namespace platform
