/*
 * Lets the first ARKit root survive scene loads and removes any later one.
 */
#include "game/ar/ARKitRoot.h"

#include "game/ar/MakeThisSingleton.h"

namespace game {

void ARKitRoot::Awake() {
    MakeThisSingleton(*this);
}

} // namespace game
