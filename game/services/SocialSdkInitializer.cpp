#include "game/services/SocialSdkInitializer.h"

#include "engine/core/Engine.h"
#include "game/services/MissingServiceLog.h"
#include "platform/analytics/SocialSdk.h"

namespace game {

void SocialSdkInitializer::Awake() {
    auto* sdk = engine().Service<platform::SocialSdk>();
    if (!sdk) {
        LogMissingServiceOnce("social SDK", "app activations are not reported");
        return;
    }
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    // The completion may come after this component is gone: it touches only the SDK.
    sdk->Init([sdk] { sdk->ActivateApp(); });
}

} // namespace game
