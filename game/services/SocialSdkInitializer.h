#pragma once
// Starts the social SDK when created: reports an app activation, initialising the SDK first if needed.
#include "engine/core/Component.h"

namespace game {

class SocialSdkInitializer : public engine::Component {
public:
    void Awake() override;
};

} // namespace game
