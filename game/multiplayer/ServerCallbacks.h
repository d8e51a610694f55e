#pragma once
// The host's own listener: the networking side creates it on the hosting phone only, while its session
// runs. It counts the players' AnchorResolved reports and offers the start once every player has found
// the shared anchor.
#include "game/multiplayer/NetworkListeners.h"

namespace game {

class ServerCallbacks : public GlobalEventListener {
public:
    /// Marks the reporting player; when every player has reported (and the match has not started), the
    /// intro's waiting-to-start panel with the start button.
    void OnEvent(const AnchorResolved& event) override;
    /// When every player in the registry has found the shared anchor and the match has not started,
    /// shows the intro's waiting-to-start panel with the start button.
    static void OfferStartOnceEveryoneFoundTheHoop(engine::Engine& engine);
};

} // namespace game
