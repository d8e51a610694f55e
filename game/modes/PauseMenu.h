#pragma once
// The way out of a single-player round: the back key (Escape on the desktop) opens the pause panel
// while a round is on screen. The panel holds the thrower, and with it the Adventure clock; a countdown
// that was running is hidden and runs again from the start on resume. Resume goes back to the round,
// Restart begins the round again (Free Style: the running score back to 0), Main menu leaves it.
// The back key on the open panel resumes.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class Player;

class PauseMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> pausePanel;
    /// Found by kind and name when the scene did not set them.
    engine::Ref<Player> player;
    engine::Ref<engine::GameObject> countDownTimerPanel;

    bool paused() const;

    void Awake() override;
    void Update() override;
    /// Opens the panel; nothing when no round is on screen or a results panel is up.
    void Pause();
    void Resume();
    void Restart();
    void ExitToMenu();

private:
    bool RoundOnScreen() const;
    bool wasPaused_ = false;
    bool countdownWasShown_ = false;
};

} // namespace game
