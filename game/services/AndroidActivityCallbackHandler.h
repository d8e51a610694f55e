#pragma once
#include "platform/device/AndroidActivityCallback.h"

namespace game {

/// The game's answer to the activity's pause: pause normally unless one pause was let pass.
class AndroidActivityCallbackHandler final : public platform::AndroidActivityCallback {
public:
    /// true: the game pauses with the activity.
    bool pause = true;

    bool shouldPause() override { return pause; }
    /// Normal pausing returns once the pause that was let pass is over.
    void onPauseFinished() override { pause = true; }
};

} // namespace game
