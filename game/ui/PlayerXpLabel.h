#pragma once
// The player's experience points under the menu's logo, read from the stored progress when the menu
// starts (after the first-start table is written).
#include "engine/core/Component.h"

namespace game {

class PlayerXpLabel : public engine::Component {
public:
    void Start() override;
};

} // namespace game
