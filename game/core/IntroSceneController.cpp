/*
 * Starts a task that waits and then loads the main menu.
 */
#include "game/core/IntroSceneController.h"

#include "engine/core/Engine.h"
#include "game/core/LevelLoader.h"

namespace game {

void IntroSceneController::Start() {
    // The component is passed as a parameter, not captured: the lambda is a temporary, and its
    // captures would be gone when the coroutine resumes.
    StartTask([](IntroSceneController& self) -> engine::Task {
        co_await engine::WaitSeconds{MENU_DELAY_SECONDS};
        LevelLoader(self.engine()).LoadMainMenu();
    }(*this));
}

} // namespace game
