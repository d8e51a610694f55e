/*
 * Connects the slider's release to a throw once, in Start, and from then on decides every frame
 * whether the slider is enabled. Polling means that pauses, setup and dialogs need not notify the
 * slider when they begin or end.
 */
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

void ThrowSliderController::Update() {
    engine::Slider* control = slider.get();
    if (!control) return;
    const Player* thrower = player.get();
    // A dialog open over the play (the Free Style intro, which play goes on behind) takes the screen.
    const bool dialogOpen = !engine().FindObjectsOfType<engine::ShownOnTop>().empty();
    control->SetEnabled(thrower && thrower->isPlayerSetupComplete && !thrower->isPaused && !dialogOpen);
}

void ThrowSliderController::ThrowWithSlider() {
    engine::Slider* control = slider.get();
    if (!control) return;
    // The value is read before the reset below, and the reset happens even without a thrower, so
    // the slider springs back either way.
    if (Player* thrower = player.get()) thrower->ThrowBall(control->value());
    control->SetValue(control->minValue);
}

} // namespace game
