#pragma once
// The throw slider, the alternative to swiping: letting go of it throws with the slider's value as the
// strength, and the slider springs back to its minimum. It is shown only while the thrower may throw:
// during the surface search, the ball choice, a countdown, a pause or under a dialog it would mean
// nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/Widgets.h"

namespace game {

class Player;

class ThrowSliderController : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;
    /// The thrower; the scene's own when left empty.
    engine::Ref<Player> player;

    /// The slider's release: ThrowBall(slider value), then the slider back to its minimum.
    void ThrowWithSlider();

    void Start() override;
    void Update() override;

private:
    engine::Connection release_;
};

} // namespace game
