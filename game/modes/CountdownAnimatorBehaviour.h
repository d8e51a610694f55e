#pragma once
// The countdown's steps "3", "2", "1", "TIP-OFF": run on the countdown panel's animation state, one step
// per pass through the state. Entering a step beeps (the final step plays the panel's own sound);
// leaving it shows the next number. Leaving the last step switches the panel off, makes the next run
// start at 3 again and lets the thrower throw.
#include <cstdint>

namespace engine {
class Engine;
}

namespace game {

class CountdownAnimatorBehaviour {
public:
    /// Object names the steps act on.
    static constexpr const char* COUNT_DOWN_TIMER_PANEL = "CountDownTimerPanel";
    static constexpr const char* COUNT_DOWN_TIMER = "CountDownTimer";
    static constexpr int32_t COUNTDOWN_START = 3;
    static constexpr const char* TIP_OFF_TEXT = "TIP-OFF";

    /// Steps still to come before the tip-off.
    int32_t countdowntime = COUNTDOWN_START;

    /// Plays the text object's beep while countdowntime > 0, else the panel's final sound.
    void OnStateEnter(engine::Engine& engine);
    /// Counts down and shows the next text; after the last step hides the panel and unpauses the thrower.
    void OnStateExit(engine::Engine& engine);
};

} // namespace game
