/*
 * Builds the shared-anchor part of the multiplayer play scene: a connection error dialog on the
 * canvas, then a status object, a spawner and a controller under the multiplayer kit. The
 * controller is handed the other two, the dialog and the placers of both platforms. Last come the
 * reset buttons on three anchor panels, whose clicks reach the spawner through a checked
 * reference. The kit, placers, intro controller and anchor panels are looked up by name or type,
 * not created, so they are linked only if they exist before this runs.
 */
#include "engine/core/Engine.h"
#include "game/ar/ModelPlacerARCore.h"
#include "game/ar/ModelPlacerARKit.h"
#include "game/modes/GameIntroController.h"
#include "game/multiplayer/AnchorEntityController.h"
#include "game/multiplayer/AnchorSpawner.h"
#include "game/multiplayer/CloudAnchorStatus.h"
#include "game/multiplayer/CloudAnchorsController.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"

namespace game {
namespace {

using namespace panels;

// At the foot of the screen, below the ball choice that shows with the anchor panels.
void AddResetButton(engine::Engine& engine, const char* panelName, std::function<void()> action) {
    // A panel that is not found gets no button, and nothing else is affected.
    if (engine::GameObject* panel = engine.Find(panelName, true))
        ScreenButton(engine, *panel, RESET_ANCHOR_BUTTON, "reset_ar", FOOT_BUTTON_MIN, FOOT_BUTTON_MAX,
                     std::move(action));
}

} // namespace

void AddPlayCloudAnchors(engine::Engine& engine) {
    engine.Build([&] {
        engine::GameObject* kit = engine.Find(MULTI_PLAYER_KIT, true);
        auto& canvas = PlaySceneCanvas(engine);

        auto& error = HiddenPanel(engine, canvas, "ConnectionErrorMessage", {0.1f, 0.36f}, {0.9f, 0.64f});
        DialogTitle(engine, error, "connection_title");
        LocalizedLabel(engine, error, "Text", "check_your_internet", {0.05f, 0.42f}, {0.95f, 0.82f}, 40);
        // The click runs long after this function has returned, so it holds a Ref and tests it
        // instead of capturing the local reference.
        const engine::Ref<engine::GameObject> errorRef(&error);
        ActionButton(engine, error, "ConnectionErrorOkButton", "ok", {0.3f, 0.08f}, {0.7f, 0.36f},
                     [errorRef] {
                         if (auto* panel = errorRef.get()) panel->SetActive(false);
                     });

        auto& status = engine.CreateObject("CloudAnchorStatus", kit).AddComponent<CloudAnchorStatus>();
        status.gameIntroController = engine.FindObjectOfType<GameIntroController>(true);
        auto& spawner = engine.CreateObject("AnchorSpawner", kit).AddComponent<AnchorSpawner>();
        auto& controller =
            engine.CreateObject("CloudAnchorsController", kit).AddComponent<CloudAnchorsController>();
        controller.modelPlacerARCore = engine.FindObjectOfType<ModelPlacerARCore>(true);
        controller.modelPlacerARKit = engine.FindObjectOfType<ModelPlacerARKit>(true);
        controller.anchorSpawner = &spawner;
        controller.cloudAnchorStatus = &status;
        controller.connectionErrorMessage = &error;

        // The host's reset restarts AR and, after a while, the placement; a joining phone's restarts AR
        // and resolves again.
        const engine::Ref<AnchorSpawner> spawnerRef(&spawner);
        // Does nothing when the spawner is gone or has no anchor controller yet. The lambda is
        // copied into the buttons of both host panels, so they behave alike.
        auto hostReset = [spawnerRef] {
            AnchorSpawner* anchors = spawnerRef.get();
            if (AnchorEntityController* anchor = anchors ? anchors->anchorEntityController.get() : nullptr)
                anchor->ResetServerStartStatusbutton();
        };
        AddResetButton(engine, "ServerHostingAnchorPanel", hostReset);
        AddResetButton(engine, "ServerAnchorHostedPanel", hostReset);
        // Goes straight to the spawner, so unlike the host's reset it needs no anchor controller
        // to exist.
        AddResetButton(engine, "ClientFindingAnchorPanel", [spawnerRef] {
            if (AnchorSpawner* anchors = spawnerRef.get()) anchors->ResetAR();
        });
    });
}

} // namespace game
