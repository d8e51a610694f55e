#pragma once
// Plays a click over whatever the source plays when the button on this object is clicked, or when
// its event trigger gets a pointer click.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace game {

class ButtonClickSound : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource; ///< set in the scene
    engine::ClipRef ClickSound;                   ///< set in the scene

    void Awake() override;

private:
    void PlayClickSound();

    engine::Connection buttonClicked_;
    engine::Connection pointerClicked_;
};

} // namespace game
