/*
 * Recolours the choice images each frame from the shared scene size, matched by exact float
 * equality.
 */
#include "game/ui/SizeChoiceHighlight.h"

#include "game/core/GameStateTracker.h"

namespace game {

void SizeChoiceHighlight::Update() {
    for (auto& [image, size] : choices)
        if (auto* i = image.get()) i->color = GameStateTracker::sceneSize == size ? SELECTED : UNSELECTED;
}

} // namespace game
