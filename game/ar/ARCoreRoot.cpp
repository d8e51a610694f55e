/*
 * Keeps one ARCore root alive across scene loads; a later copy destroys itself.
 */
#include "game/ar/ARCoreRoot.h"

#include "game/ar/MakeThisSingleton.h"

namespace game {

void ARCoreRoot::Awake() {
    MakeThisSingleton(*this);
}

} // namespace game
