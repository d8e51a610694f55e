#include "engine/core/Engine.h"
#include "game/ar/ModelPlacerARCore.h"
#include "game/ar/ModelPlacerARKit.h"
#include "game/core/GameStateTracker.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/GameIntroController.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/shot/Player.h"
#include "game/ui/BallSelectionPanelController.h"

namespace game {
namespace {

using namespace panels;
using Intro = engine::Ref<GameIntroController>;

/// An instruction strip at the top of the screen with its text, hidden until the intro shows it.
engine::GameObject& InstructionPanel(engine::Engine& engine, engine::GameObject& canvas, const char* name,
                                     const char* key) {
    auto& panel = HiddenPanel(engine, canvas, name, STRIP_MIN, STRIP_MAX);
    // The player looks at the room through it: a strip, not a dialog.
    panel.GetComponent<engine::WidgetLook>()->modal = false;
    LocalizedLabel(engine, panel, "Text", key, {0.04f, 0.1f}, {0.96f, 0.9f}, 40);
    return panel;
}

/// The live placer: the one of the other platform removes itself when the scene wakes.
ModelPlacer* LivePlacer(const GameIntroController& intro) {
    if (auto* placer = intro.modelPlacerARCore.get()) return placer;
    return intro.modelPlacerARKit.get();
}

} // namespace

void AddPlayIntroPanels(engine::Engine& engine) {
    engine.Build([&] {
        auto& canvas = PlaySceneCanvas(engine);
        auto& intro = engine.CreateObject("GameIntroController").AddComponent<GameIntroController>();
        const Intro ref(&intro);
        intro.modelPlacerARCore = engine.FindObjectOfType<ModelPlacerARCore>(true);
        intro.modelPlacerARKit = engine.FindObjectOfType<ModelPlacerARKit>(true);
        intro.ballSelectionController = engine.FindObjectOfType<BallSelectionPanelController>(true);
        intro.player = engine.FindObjectOfType<Player>(true);
        intro.adventureGamePlayPanel = engine.Find(ADVENTURE_GAME_PLAY_PANEL, true);
        intro.freeStyleGamePlayPanel = engine.Find(FREE_STYLE_GAME_PLAY_PANEL, true);
        intro.multiPlayerGamePlayPanel = engine.Find(MULTI_PLAYER_GAME_PLAY_PANEL, true);
        intro.countDownTimerPanel = engine.Find(AdventureGamePlayController::COUNT_DOWN_TIMER_PANEL, true);

        auto& search = InstructionPanel(engine, canvas, "SearchSurfacePanel", "search_surface");
        const engine::Ref<engine::GameObject> help(engine.Find(SEARCH_HELP_PANEL, true));
        ScreenButton(engine, search, "SearchHelpButton", "search_help_button", {0.68f, 0.815f},
                     {0.92f, 0.875f}, [help] {
                         if (auto* panel = help.get()) panel->SetActive(true);
                     });
        intro.searchSurfacePanel = &search;

        // Confirming fixes the hoop; the ball is chosen next, and play starts once the thrower has it.
        auto& placing = InstructionPanel(engine, canvas, "PlacingPanel", "placing_hoop");
        ScreenButton(engine, placing, "ConfirmButton", "place_hoop", {0.23f, 0.8f}, {0.77f, 0.87f}, [ref] {
            auto* controller = ref.get();
            ModelPlacer* placer = controller ? LivePlacer(*controller) : nullptr;
            if (!placer) return;
            placer->FinishPlacement();
            // A hoop placed again after an AR reset goes straight back to the round.
            if (!placer->IsModelPlaced() || controller->placingHoopAgain()) return;
            // The ball choice takes the screen: the placing panel and its button would cover its title
            // and the centred ball's name.
            if (!IsMultiplayer(GameStateTracker::gameMode))
                if (auto* panel = controller->placingPanel.get()) panel->SetActive(false);
            controller->ActivateBallSelectionPanel();
        });
        intro.placingPanel = &placing;

        intro.clientWaitingAnchorPanel =
            &InstructionPanel(engine, canvas, "ClientWaitingAnchorPanel", "client_waiting_anchor");
        intro.clientFindingAnchorPanel =
            &InstructionPanel(engine, canvas, "ClientFindingAnchorPanel", "client_finding_anchor");
        intro.clientWaitingGameStartPanel =
            &InstructionPanel(engine, canvas, "ClientWaitingGameStartPanel", "client_waiting_start");

        // The host's picture of the placed hoop, on a canvas of its own below the play canvas, so that the
        // ball selection and the hosting panels show over it.
        auto& backdrop = engine.CreateObject("ScreenShotCanvas");
        backdrop.AddComponent<engine::Canvas>().sortingOrder = -1;
        auto& shot = Child(engine, backdrop, "ScreenShotPanel", {0, 0}, {1, 1});
        shot.AddComponent<engine::Image>().color = engine::Color::Black();
        auto& picture = Child(engine, shot, "ScreenShotImage", {0.0f, 0.3f}, {1.0f, 0.76f});
        intro.screenShotImage = &picture.AddComponent<engine::Image>();
        shot.SetActive(false);
        intro.screenShotPanel = &shot;
        intro.serverHostingAnchorPanel =
            &InstructionPanel(engine, canvas, "ServerHostingAnchorPanel", "server_hosting_anchor");
        intro.serverAnchorHostedPanel =
            &InstructionPanel(engine, canvas, "ServerAnchorHostedPanel", "server_anchor_hosted");
        auto& waiting =
            InstructionPanel(engine, canvas, "ServerWaitingToStartGamePanel", "server_waiting_start");
        // At the foot of the screen, clear of the ball choice the host may still be making.
        ScreenButton(engine, waiting, "StartGameButton", "start_game", FOOT_BUTTON_MIN, FOOT_BUTTON_MAX,
                     [ref] {
                         if (auto* controller = ref.get())
                             controller->ActivateMultiplayerGamePlayPanelButton();
                     });
        intro.serverWaitingToStartGamePanel = &waiting;
    });
}

} // namespace game
