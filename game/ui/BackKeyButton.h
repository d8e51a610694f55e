#pragma once
// The back key (Escape on the desktop) presses the button on the same object, as a tap on it would:
// a screen whose way back is a button leaves by the key too.
#include "engine/core/Component.h"

namespace game {

class BackKeyButton : public engine::Component {
public:
    void Update() override;
};

} // namespace game
