#pragma once
// The extra-time offer: asks, against a ten-second countdown, whether the player wants to watch a video
// for extra time. Letting the countdown run out or declining fails the round.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

#include <cstdint>

namespace game {

class AdventureGamePlayController;

class WatchVideoController : public engine::Component {
public:
    static inline int COUNT_DOWN_TIME = 10; ///< seconds the offer stands

    engine::Ref<engine::Text> countDownText;
    engine::Ref<AdventureGamePlayController> adventureGamePlayController;
    float time = float(COUNT_DOWN_TIME); ///< seconds left on the offer

    /// The offer opens showing the full countdown.
    void OnEnable() override;
    void Update() override;
    void Yes();
    void No();

private:
    void GiveUp();
    void SendAnswer(bool accepted);
    int64_t openedFrame_ = -1;
};

} // namespace game
