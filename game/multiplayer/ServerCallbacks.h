#pragma once
// The host's own listener: the networking side creates it on the hosting phone only, while its session
// runs. The shared-anchor flow counts the players' AnchorResolved reports here (its OnEvent handler).
#include "game/multiplayer/NetworkListeners.h"

namespace game {

class ServerCallbacks : public GlobalEventListener {};

} // namespace game
