#pragma once
// The trigger under the hoop's floor: whatever reaches it opens a short gap in the ground, the floor
// switched off for a quarter of a second.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class HoopSubFloor : public engine::Component {
public:
    static constexpr float FLOOR_GAP_TIME = 0.25f; ///< seconds the floor stays off

    engine::Ref<engine::GameObject> floor;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
