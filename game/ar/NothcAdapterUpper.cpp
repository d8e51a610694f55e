/*
 * Shifts an interface box down once by the safe area's y; both vertical offsets move equally, so
 * the box keeps its height.
 */
#include "game/ar/NothcAdapterUpper.h"

#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"

namespace game {

void NothcAdapterUpper::Start() {
    auto* box = GetComponent<engine::RectBox>();
    if (!box) box = &gameObject().AddComponent<engine::RectBox>();
    const float down = engine().screen().safeArea.y;
    box->offsetMin.y -= down;
    box->offsetMax.y -= down;
}

} // namespace game
