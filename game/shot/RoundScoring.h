#pragma once
// What the ball and the bonuses hand to the single-player round of the scene. The Adventure and Free
// Style rounds provide it, so shot mechanics need not know which round runs; multiplayer baskets go
// through ShotNetworking instead.
#include "engine/core/Component.h"

namespace game {

class RoundScoring : public engine::Component {
public:
    /// A basket: adds the integer part of the thrower's distance to the rim × scoreMultiplier.
    virtual void IncrementScore(float scoreMultiplier) = 0;
    /// A ball landed on the floor without scoring.
    virtual void BallMissed() {}
    /// The time bonus: extraTime seconds on the clock; a round without a clock ignores it.
    virtual void AddTime(float extraTime) { (void)extraTime; }
};

} // namespace game
