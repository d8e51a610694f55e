#pragma once
// Keeps a top interface element clear of the notch: at start it moves the element down by the safe
// area's lowest y, in pixels.
#include "engine/core/Component.h"

namespace game {

class NothcAdapterUpper : public engine::Component {
public:
    void Start() override;
};

} // namespace game
