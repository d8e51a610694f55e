#pragma once
#include "engine/core/Component.h"

#include <string_view>

namespace game {

/// Start-up of the second ad network with the game id of the running platform, when the component starts.
class SecondNetworkAdsInitializer : public engine::Component {
public:
    static constexpr std::string_view GAME_ID_IOS = "5551102";
    /// Android and every other platform.
    static constexpr std::string_view GAME_ID_OTHER = "5551103";

    void Start() override;
};

} // namespace game
