#pragma once
// A pumpkin on a Halloween hoop: when a ball has knocked it down to the floor it sets the rim's
// animation going and laughs, once.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace game {

class Pumkin : public engine::Component {
public:
    /// The animation state of the rim that a fallen pumpkin starts.
    static constexpr std::string_view RIM_ANIMATION = "rimSwing";

    /// Taken from this object when created unless the template set one.
    engine::Ref<engine::AudioSource> audioSource;
    bool soundCreated = false;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

} // namespace game
