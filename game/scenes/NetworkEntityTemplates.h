#pragma once
// The objects of the two entities that exist only in a network session: each phone's player character
// and the shared cloud anchor. Their behaviours come with the lobby and the shared-anchor flow; the
// objects carry the entity and its state.
#include "engine/core/Template.h"

namespace game {

/// Root "Character" with its CharacterBehaviour; the character outlives scene loads (lobby to game scene).
engine::Template CharacterTemplate();
/// Root "CloudAnchor".
engine::Template CloudAnchorTemplate();

} // namespace game
