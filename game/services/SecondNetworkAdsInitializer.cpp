/*
 * Starts the second ad network with the iOS game id on iPhone and the other id on every other
 * platform; without the service it logs that once and initialises nothing.
 */
#include "game/services/SecondNetworkAdsInitializer.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "game/services/MissingServiceLog.h"
#include "platform/ads/SecondAdNetwork.h"

#include <string>

namespace game {

void SecondNetworkAdsInitializer::Start() {
    auto* network = engine().Service<platform::SecondAdNetwork>();
    if (!network) {
        LogMissingServiceOnce("second ad network", "no rewarded videos from it");
        return;
    }
    const bool ios = engine::Application::platform == engine::RuntimePlatform::IPhonePlayer;
    network->Initialize(std::string(ios ? GAME_ID_IOS : GAME_ID_OTHER));
}

} // namespace game
