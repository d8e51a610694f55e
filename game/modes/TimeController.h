#pragma once
// A plain round clock: counts down from totalTime once the thrower is set up, shows the whole seconds
// and a bar, and goes back to the main menu when the time is up.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class Player;

class TimeController : public engine::Component {
public:
    float totalTime = 60.0f; ///< seconds
    float timeLeft = 0.0f;   ///< seconds
    engine::Ref<engine::Text> timeText;
    /// Scaled horizontally by timeLeft ÷ totalTime.
    engine::Ref<engine::GameObject> timeBar;
    /// Found when the clock starts unless the scene set it.
    engine::Ref<Player> player;

    void Start() override;
    void Update() override;

private:
    void Refresh();
    bool over_ = false;
};

} // namespace game
