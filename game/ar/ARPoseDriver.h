#pragma once
// On an AR camera: every frame it puts the camera where the tracking service says the phone's camera
// is, below the session object the camera belongs to, and gives it the camera picture's field of view.
// Without a service or a running session it leaves the camera alone, so whoever else drives it can.
#include "engine/core/Component.h"

namespace game {

class ARPoseDriver : public engine::Component {
public:
    void Update() override;
};

} // namespace game
