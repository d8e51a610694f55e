#pragma once
// The play scene's instruction panels, from the surface search through the hoop placement to the play
// panel of the mode; in multiplayer also hosting and finding the shared anchor and waiting for the
// start. Each panel operation writes the step into GameStateTracker::gameState.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameState.h"

namespace game {

class BallSelectionPanelController;
class ModelPlacer;
class ModelPlacerARCore;
class ModelPlacerARKit;
class Player;

class GameIntroController : public engine::Component {
public:
    /// The hoop placers; the one of the other platform may be absent.
    engine::Ref<ModelPlacerARCore> modelPlacerARCore;
    engine::Ref<ModelPlacerARKit> modelPlacerARKit;
    engine::Ref<BallSelectionPanelController> ballSelectionController;
    engine::Ref<Player> player;
    engine::Ref<engine::GameObject> searchSurfacePanel, placingPanel, adventureGamePlayPanel,
        freeStyleGamePlayPanel, multiPlayerGamePlayPanel, clientWaitingAnchorPanel, clientFindingAnchorPanel,
        clientWaitingGameStartPanel, serverHostingAnchorPanel, serverAnchorHostedPanel,
        serverWaitingToStartGamePanel, screenShotPanel;
    /// The rounds' countdown, hidden while the hoop is placed again; found by name unless set.
    engine::Ref<engine::GameObject> countDownTimerPanel;
    /// Shows the host's screenshot behind the hosting panels.
    engine::Ref<engine::Image> screenShotImage;
    /// The mode's play panel has been shown; the per-frame placement check is over.
    bool isModelPlacementComplete = false;

    /// The searching panel (Adventure, Free Style, host) or the waiting-for-anchor panel (client).
    void Start() override;
    /// Until the play panel is shown: the placing panel while a placer places, then the mode's play
    /// panel once the thrower is set up.
    void Update() override;

    void ActivateSearchingPanel();
    void ActivateClientWaitingAnchorPanel();
    void ActivatePlacingPanel();
    void ActivateAdventureGamePlayPanel();
    void ActivateFreeStyleGamePlayPanel();
    /// Adventure and Free Style only.
    void ActivateBallSelectionPanel();
    void ActivateClientFindingAnchorPanel();
    void ActivateClientWaitingGameStartPanel();
    /// After the screenshot sequence: the screenshot, the ball selection and the hosting panel.
    void ActivateServerHostingAnchorPanel();
    void ActivateServerAnchorHostedPanel();
    void ActivateServerWaitingToStartGamePanel();
    void ActivateMultiplayerGamePlayPanel();
    /// The host's start control: every phone of the session shows its multiplayer play panel.
    void ActivateMultiplayerGamePlayPanelButton();
    /// After an AR reset in a single-player round, whose hoop went with the session's planes: the
    /// round waits (the thrower held, and with it the clock) while the player finds a surface and places
    /// the hoop again, then goes on. Nothing before the first placement or in multiplayer.
    void PlaceHoopAgain();
    /// A hoop is being placed again after an AR reset.
    bool placingHoopAgain() const { return placingAgain_; }

private:
    engine::Task TakeHostScreenShot();
    bool AnyPlacerPlacing() const;
    bool AnyPlacerPlaced() const;
    void ContinuePlacingAgain();
    engine::GameObject* BallSelectionPanel() const;
    /// The single-player mode's play panel.
    const engine::Ref<engine::GameObject>& PlayPanel() const;

    bool placingAgain_ = false;
    bool wasPaused_ = false;
    bool countdownWasShown_ = false;
    GameState stateBefore_ = GameState::SearchingPlane;
};

} // namespace game
