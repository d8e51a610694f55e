#pragma once
#include <cstdint>

namespace engine {

/// Frame clock of one Engine. All values in seconds of game time.
struct Time {
    double time = 0;               ///< game time at the start of this frame
    float deltaTime = 0;           ///< duration of this frame (the fixed step inside FixedUpdate)
    float fixedDeltaTime = 0.02f;  ///< physics step
    double fixedTime = 0;          ///< game time of the last physics step
    int64_t frameCount = 0;        ///< frames stepped so far, this one included
    float maximumDeltaTime = 0.1f; ///< a longer frame (a stall) is clamped to this
    /// Frames per second the platform aims for; 0 for its own default.
    int targetFrameRate = 0;
};

/// Screen of the device the game runs on: pixels, density and the area free of notches.
struct Screen {
    int width = 1080;
    int height = 2340;
    float dpi = 0; ///< 0 when the device reports no density
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    Rect safeArea{0, 0, 1080, 2340};
    /// Shown over the whole display rather than in a window.
    bool fullScreen = true;
    /// sleepTimeout value that keeps the screen on.
    static constexpr float NEVER_SLEEP = -1.0f;
    /// Seconds without a touch before the display sleeps; NEVER_SLEEP keeps it on, 0 leaves the
    /// system's own setting.
    float sleepTimeout = 0.0f;
};

} // namespace engine
