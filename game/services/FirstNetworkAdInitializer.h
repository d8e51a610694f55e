#pragma once
#include "engine/core/Component.h"

namespace game {

/// Start-up of the first ad network with the game's application id, when the component starts.
class FirstNetworkAdInitializer : public engine::Component {
public:
    void Start() override;
};

} // namespace game
