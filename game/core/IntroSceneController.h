#pragma once
#include "engine/core/Component.h"

namespace game {

/// The start scene's hand-over: half a second after the scene starts, the main menu loads.
class IntroSceneController : public engine::Component {
public:
    static constexpr double MENU_DELAY_SECONDS = 0.5;
    void Start() override;
};

} // namespace game
