#include "game/shot/ThrowSliderController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/shot/Player.h"

namespace game {

void ThrowSliderController::Start() {
    if (!player) player = engine().FindObjectOfType<Player>();
    if (!slider) {
        engine::Log::Warning("The throw slider controller has no slider");
        return;
    }
    release_ = slider->onRelease.Connect([this] { ThrowWithSlider(); });
}

void ThrowSliderController::ThrowWithSlider() {
    engine::Slider* control = slider.get();
    if (!control) return;
    if (Player* thrower = player.get()) thrower->ThrowBall(control->value());
    control->SetValue(control->minValue);
}

} // namespace game
