#pragma once
// What the game-wide round events ask of the multiplayer round in the scene. The round controller of
// the play scene provides it; NetworkCallbacks finds it there when an event arrives, so a phone that is
// not in a round (still in the lobby) ignores round events.
#include "engine/core/Component.h"

namespace game {

class MultiplayerRound : public engine::Component {
public:
    /// MultiplayerResetGame: starts a round on this phone.
    virtual void ResetGame() = 0;
    /// MultiPlayerGamePlay: shows the time left (seconds).
    virtual void UpdateTimeGui(int time) = 0;
    /// The winner step over this phone's player registry, run when the time is out.
    virtual void DetermineWinner() = 0;
    /// Ends the round on this phone, right after the winner step.
    virtual void TimeIsOut() = 0;
};

} // namespace game
