/*
 * Takes the player from scanning the room to a running game by switching panels. Start picks the
 * first panel by game mode, and Update then polls the two placers and the thrower each frame until
 * the mode's play panel can open. The multiplayer steps are separate calls that move the panels
 * and GameStateTracker::gameState on together. PlaceHoopAgain saves the state of a single-player
 * round and returns to the search; Update then works through ContinuePlacingAgain until the new
 * hoop stands and the saved state is put back.
 */
#include "game/modes/GameIntroController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"
#include "game/ar/ModelPlacerARCore.h"
#include "game/ar/ModelPlacerARKit.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/modes/IntroNetworking.h"
#include "game/services/BackgroundScreenShotCapturer.h"
#include "game/shot/Player.h"
#include "game/ui/BallSelectionPanelController.h"
#include "game/ui/PanelShow.h"

#include <algorithm>
#include <memory>

namespace game {
namespace {

/// A square RGBA picture of side `side` with the capture at its bottom left, black where the capture has no
/// pixels (a screen shorter than it is wide).
std::shared_ptr<engine::Texture> SquarePicture(const engine::RgbImage& capture, int side) {
    auto picture = std::make_shared<engine::Texture>();
    picture->name = "HostScreenShot";
    picture->width = picture->height = side;
    picture->rgba.assign(size_t(side) * size_t(side) * 4, 0);
    // The fill above left every byte 0, alpha included; setting each fourth byte makes the
    // uncovered part opaque black instead of transparent.
    for (size_t i = 3; i < picture->rgba.size(); i += 4)
        picture->rgba[i] = 255;
    // A capture that is not well formed gives a plain black square, before its bytes are indexed
    // below.
    if (!capture.wellFormed()) return picture;
    // With side 4 and a capture 4 wide and 3 high, rows is 3 and top is 1, so capture row 0 lands
    // in picture row 1 and picture row 0 stays black. With a capture 6 high, rows is 4 and top is
    // 0, and copying starts at capture row 2, which keeps the bottom part.
    const int rows = std::min(side, capture.height), columns = std::min(side, capture.width);
    const int top = side - rows; // rows run from the top in both pictures
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const size_t from = (size_t(capture.height - rows + y) * size_t(capture.width) + size_t(x)) * 3;
            const size_t to = (size_t(top + y) * size_t(side) + size_t(x)) * 4;
            std::copy_n(capture.rgb.begin() + std::ptrdiff_t(from), 3,
                        picture->rgba.begin() + std::ptrdiff_t(to));
        }
    return picture;
}

} // namespace

void GameIntroController::Start() {
    if (GameStateTracker::gameMode == GameMode::Client)
        ActivateClientWaitingAnchorPanel();
    else
        ActivateSearchingPanel();
}

bool GameIntroController::AnyPlacerPlacing() const {
    const ModelPlacer* placers[] = {modelPlacerARCore.get(), modelPlacerARKit.get()};
    // Either placer may be unset, so null entries count as not placing.
    return std::any_of(std::begin(placers), std::end(placers), [](const ModelPlacer* p) {
        return p && p->modelPlacementState == ModelPlacementState::UserPlacingModel;
    });
}

engine::GameObject* GameIntroController::BallSelectionPanel() const {
    auto* controller = ballSelectionController.get();
    return controller ? &controller->gameObject() : nullptr;
}

bool GameIntroController::AnyPlacerPlaced() const {
    const ModelPlacer* placers[] = {modelPlacerARCore.get(), modelPlacerARKit.get()};
    return std::any_of(std::begin(placers), std::end(placers),
                       [](const ModelPlacer* p) { return p && p->IsModelPlaced(); });
}

void GameIntroController::PlaceHoopAgain() {
    // Refused until the first placement is complete and in multiplayer. A second call during a
    // running re-placement is refused too, because it would overwrite stateBefore_ with the
    // searching state and wasPaused_ with true, and the round would come back paused.
    if (!isModelPlacementComplete || placingAgain_ || IsMultiplayer(GameStateTracker::gameMode)) return;
    // The old hoop stood on the session's planes and anchors, which the reset dropped; so did the stand-in
    // of the surface it stood on, which would otherwise catch a miss before the new hoop's ground does.
    for (Hoop* hoop : engine().FindObjectsOfType<Hoop>(true))
        engine().Destroy(&hoop->gameObject());
    for (engine::GameObject* surface : engine().FindGameObjectsWithTag(ModelPlacer::INFINITE_PLANE_TAG))
        engine().Destroy(surface);
    placingAgain_ = true;
    // Must be read before ActivateSearchingPanel below, which overwrites gameState.
    stateBefore_ = GameStateTracker::gameState;
    if (auto* thrower = player.get()) {
        wasPaused_ = thrower->isPaused;
        thrower->isPaused = true;
    }
    // The round's score, clock and marks would show through the placing panels; a countdown that was
    // running starts again once the hoop stands.
    countdownWasShown_ = IsShown(countDownTimerPanel);
    // The countdown's task ends with its panel, so it cannot unpause the thrower while the hoop is
    // still being placed.
    Show(countDownTimerPanel, false);
    Show(PlayPanel(), false);
    // The level may have changed since the first placement (the next Adventure level).
    if (auto* placer = modelPlacerARCore.get()) placer->TakeCurrentLevelHoop();
    if (auto* placer = modelPlacerARKit.get()) placer->TakeCurrentLevelHoop();
    ActivateSearchingPanel();
}

const engine::Ref<engine::GameObject>& GameIntroController::PlayPanel() const {
    // Every mode but FreeStyle falls to the Adventure panel; that holds because PlaceHoopAgain has
    // turned multiplayer away before this is used.
    return GameStateTracker::gameMode == GameMode::FreeStyle ? freeStyleGamePlayPanel
                                                             : adventureGamePlayPanel;
}

void GameIntroController::ContinuePlacingAgain() {
    // Runs every frame of a re-placement: a placer in the placing state keeps the placing panel
    // up, and the round resumes only once none is placing and one has its model placed.
    if (AnyPlacerPlacing()) {
        ActivatePlacingPanel();
        return;
    }
    // Neither placing nor placed means the search is still going on, so the searching panel stays.
    if (!AnyPlacerPlaced()) return;
    // Confirmed: the round goes on where it stopped, with the ball the player had.
    Show(searchSurfacePanel, false);
    Show(placingPanel, false);
    Show(PlayPanel(), true);
    // From the next frame Update stops at isModelPlacementComplete, which stayed true all along.
    placingAgain_ = false;
    GameStateTracker::gameState = stateBefore_;
    if (auto* thrower = player.get()) thrower->isPaused = wasPaused_;
    // The countdown lets the thrower go when it ends.
    if (countdownWasShown_) Show(countDownTimerPanel, true);
}

void GameIntroController::Update() {
    // Tested before isModelPlacementComplete, which is already true during a re-placement; in the
    // other order Update would return early and the new hoop could never be finished.
    if (placingAgain_) {
        ContinuePlacingAgain();
        return;
    }
    if (isModelPlacementComplete) return;
    const GameMode mode = GameStateTracker::gameMode;
    // A client places no hoop here; its panels change through the Activate calls.
    if (mode == GameMode::Client) return;
    if (AnyPlacerPlacing()) {
        ActivatePlacingPanel();
        return;
    }
    const Player* thrower = player.get();
    // Placing has ended, but the play panel waits for the thrower's setup; until then this is
    // tried again each frame.
    if (!thrower || !thrower->isPlayerSetupComplete) return;
    if (mode == GameMode::Adventure)
        ActivateAdventureGamePlayPanel();
    else if (mode == GameMode::FreeStyle)
        ActivateFreeStyleGamePlayPanel();
    // Also set in modes that open no panel above, such as Server, so the polling ends for them as
    // well.
    isModelPlacementComplete = true;
}

void GameIntroController::ActivateSearchingPanel() {
    Show(searchSurfacePanel, true);
    // Both placers are reset, whichever is in use. On a re-placement this matters for
    // ContinuePlacingAgain: a placer still reporting its old model as placed would end the search
    // on the next frame.
    if (auto* placer = modelPlacerARCore.get()) placer->ResetPlacement();
    if (auto* placer = modelPlacerARKit.get()) placer->ResetPlacement();
    GameStateTracker::gameState = GameState::SearchingPlane;
}

void GameIntroController::ActivateClientWaitingAnchorPanel() {
    Show(clientWaitingAnchorPanel, true);
    if (auto* panel = BallSelectionPanel()) panel->SetActive(true);
    GameStateTracker::gameState = GameState::Client_WaitingServerToHostAnchor;
}

void GameIntroController::ActivatePlacingPanel() {
    Show(searchSurfacePanel, false);
    Show(placingPanel, true);
    GameStateTracker::gameState = GameState::PlacingModel;
}

void GameIntroController::ActivateAdventureGamePlayPanel() {
    Show(placingPanel, false);
    Show(adventureGamePlayPanel, true);
}

void GameIntroController::ActivateFreeStyleGamePlayPanel() {
    Show(placingPanel, false);
    Show(freeStyleGamePlayPanel, true);
}

void GameIntroController::ActivateBallSelectionPanel() {
    const GameMode mode = GameStateTracker::gameMode;
    // Other modes are ignored here; the client and hosting steps switch the ball panel on
    // themselves.
    if (mode != GameMode::Adventure && mode != GameMode::FreeStyle) return;
    if (auto* panel = BallSelectionPanel()) panel->SetActive(true);
}

void GameIntroController::ActivateClientFindingAnchorPanel() {
    Show(clientWaitingAnchorPanel, false);
    Show(clientFindingAnchorPanel, true);
    GameStateTracker::gameState = GameState::Client_FindingCloudAnchor;
}

void GameIntroController::ActivateClientWaitingGameStartPanel() {
    Show(clientFindingAnchorPanel, false);
    Show(clientWaitingGameStartPanel, true);
    BallSelectionPanelController::StartArCameraRendering(engine());
    GameStateTracker::gameState = GameState::Client_WaitingServerToStartMulti;
}

void GameIntroController::ActivateServerHostingAnchorPanel() {
    // The work spans two frame ends, so gameState still holds the earlier state when this returns.
    StartTask(TakeHostScreenShot());
}

engine::Task GameIntroController::TakeHostScreenShot() {
    // Hidden before the wait, so the frame that is read back is drawn without the placing panel.
    Show(placingPanel, false);
    co_await engine::EndOfFrame{};

    // A square as wide as the screen, a third of the way up: what the placed hoop stood in front of.
    const engine::Screen& screen = engine().screen();
    const auto rect = BackgroundScreenShotCapturer::CaptureRectFor(screen.width, screen.height);
    const engine::RgbImage capture = engine::CropBottomLeft(
        engine().System<engine::FrameCapture>().ReadPixels(), rect.x, rect.y, rect.width, rect.height);
    // Only a warning: SquarePicture then yields a black square and the hosting steps go on.
    if (capture.empty()) engine::Log::Warning("No screen picture to show while the anchor is hosted");
    auto picture = SquarePicture(capture, rect.width);

    co_await engine::EndOfFrame{};
    if (auto* image = screenShotImage.get()) image->sprite = engine::Sprite{picture};
    Show(screenShotPanel, true);
    if (auto* panel = BallSelectionPanel()) panel->SetActive(true);
    Show(serverHostingAnchorPanel, true);
    GameStateTracker::gameState = GameState::Server_HostingCloudAnchor;
}

void GameIntroController::ActivateServerAnchorHostedPanel() {
    Show(serverHostingAnchorPanel, false);
    Show(serverAnchorHostedPanel, true);
    GameStateTracker::gameState = GameState::Server_WaitingClientToFindAnchor;
}

void GameIntroController::ActivateServerWaitingToStartGamePanel() {
    // The picture stays up through the hosting and hosted panels and is taken down at this step.
    Show(screenShotPanel, false);
    Show(serverAnchorHostedPanel, false);
    Show(serverWaitingToStartGamePanel, true);
    GameStateTracker::gameState = GameState::Server_WaitingClickToStartMulti;
}

void GameIntroController::ActivateMultiplayerGamePlayPanel() {
    const GameMode mode = GameStateTracker::gameMode;
    // Host and client both come through here, and each hides the waiting panel of its own side.
    if (mode == GameMode::Server) Show(serverWaitingToStartGamePanel, false);
    if (mode == GameMode::Client) Show(clientWaitingGameStartPanel, false);
    Show(multiPlayerGamePlayPanel, true);
    GameStateTracker::gameState = GameState::PlayingMulti;
}

void GameIntroController::ActivateMultiplayerGamePlayPanelButton() {
    // Only sends the message; neither the panel nor gameState changes in this method. Without a
    // network service it logs a warning and everything stays as it was.
    if (auto* networking = engine().Service<IntroNetworking>())
        networking->SendActivateMultiplayerGamePanel();
    else
        engine::Log::Warning("No network session to start the multiplayer game in");
}

} // namespace game
