#pragma once
// The game's hook into the Android activity's pause: the activity asks it before pausing the game and
// tells it when that pause has finished.
namespace platform {

class AndroidActivityCallback {
public:
    virtual ~AndroidActivityCallback() = default;
    /// Asked as the activity pauses; false lets this pause pass without pausing the game.
    virtual bool shouldPause() = 0;
    /// The pause asked about has finished (the activity is back in the foreground).
    virtual void onPauseFinished() = 0;
};

} // namespace platform
