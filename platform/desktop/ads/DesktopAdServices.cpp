/*
 * Creates the two simulated networks inside the engine's DesktopServiceHost and registers them
 * under their abstract interfaces, so game code reaches them as services while the caller keeps
 * the concrete references for the front end.
 */
#include "platform/desktop/ads/DesktopAdServices.h"

#include "platform/desktop/DesktopServiceHost.h"

namespace platform {

DesktopAdServices ProvideDesktopAdServices(engine::Engine& engine, const SimulatedAdSettings& first,
                                           const SimulatedAdSettings& second) {
    auto& host = engine.System<DesktopServiceHost>();
    auto& firstNetwork = host.Add<DesktopFirstAdNetwork>(first);
    auto& secondNetwork = host.Add<DesktopSecondAdNetwork>(second);
    engine.ProvideService<FirstAdNetwork>(&firstNetwork);
    engine.ProvideService<SecondAdNetwork>(&secondNetwork);
    return {firstNetwork, secondNetwork};
}

} // namespace platform
