/*
 * Initialises the first ad network with the game's application id once the component starts; when
 * the service is absent, it logs that through LogMissingServiceOnce and does nothing more.
 */
#include "game/services/FirstNetworkAdInitializer.h"

#include "engine/core/Engine.h"
#include "game/services/FirstNetworkAdUnitIds.h"
#include "game/services/MissingServiceLog.h"
#include "platform/ads/FirstAdNetwork.h"

#include <string>

namespace game {

void FirstNetworkAdInitializer::Start() {
    auto* network = engine().Service<platform::FirstAdNetwork>();
    if (!network) {
        LogMissingServiceOnce("first ad network", "no rewarded videos from it");
        return;
    }
    network->Initialize(std::string(FirstNetworkAdUnitIds::APPLICATION_ID));
}

} // namespace game
