#pragma once
// Keeps the game running through the next pause of the Android activity, while a full-screen ad or the
// leaderboard screen covers it. Each preventer registers its own callback object with the activity,
// which keeps it after the preventer is gone.
#include "game/services/AndroidActivityCallbackHandler.h"

#include <memory>

namespace engine {
class Engine;
}

namespace game {

class PausePreventer {
public:
    /// Registers a new callback object (pausing normally) with the activity; on Android only.
    explicit PausePreventer(engine::Engine& engine);
    /// Lets the next activity pause pass without pausing the game.
    void PreventPause();

    std::shared_ptr<AndroidActivityCallbackHandler> androidActivityCallbackHandler;
};

} // namespace game
