#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

/// The countdown's number: every time its object is switched on, it shows "3" again.
class CountDownTimerText : public engine::Component {
public:
    /// The text on the same object; taken when created unless the scene set one.
    engine::Ref<engine::Text> text;

    void Awake() override;
    void OnEnable() override;
};

} // namespace game
