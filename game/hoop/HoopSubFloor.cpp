/*
 * Switches the floor off at once and leaves its return to a delayed call that holds its own,
 * checked reference.
 */
#include "game/hoop/HoopSubFloor.h"

namespace game {

void HoopSubFloor::OnTriggerEnter(engine::Collider& /*other*/) {
    if (!floor) return;
    floor->SetActive(false);
    engine::Ref<engine::GameObject> ground = floor;
    Invoke(
        [ground] {
            if (ground) ground->SetActive(true);
        },
        FLOOR_GAP_TIME);
}

} // namespace game
