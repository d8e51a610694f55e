#pragma once
// Watches the AR session's health where it is asked to (the multiplayer game scenes run the check every
// frame): the back key quits, the screen stays awake while tracking, and a refused camera or a broken
// session ends the game with a short toast. One per process: the first copy persists.
#include "engine/core/Component.h"

#include <string>

namespace game {

class ARLifeCycleController : public engine::Component {
public:
    static constexpr double QUIT_DELAY_SECONDS = 0.5;    ///< from the toast to the quit
    static constexpr float SCREEN_SLEEP_SECONDS = 15.0f; ///< screen timeout while not tracking
    static constexpr const char* PERMISSION_MESSAGE = "Camera permission is needed to run this application.";
    static constexpr const char* CONNECTION_MESSAGE =
        "ARCore encountered a problem connecting.  Please start the app again.";

    /// A fatal problem was shown and the quit is on its way; no further toast follows.
    bool m_IsQuitting = false;

    void Awake() override;
    void Start() override;
    /// The session-health check, once per frame.
    void _UpdateApplicationLifecycle();
    /// A short toast on the phone's activity; skipped silently when there is none.
    void _ShowAndroidToastMessage(const std::string& message);

private:
    void Quit();
};

} // namespace game
