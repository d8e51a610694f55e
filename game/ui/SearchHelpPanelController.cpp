/*
 * Picks the button layout once from the game mode, then turns a button press into a write to the
 * placer's airModeOn flag and switches its own object off.
 */
#include "game/ui/SearchHelpPanelController.h"

#include "engine/core/Engine.h"
#include "game/ar/ModelPlacerARCore.h"
#include "game/ar/ModelPlacerARKit.h"
#include "game/core/GameStateTracker.h"
#include "game/services/AnalyticsEventSender.h"

namespace game {

void SearchHelpPanelController::Start() {
    const GameMode mode = GameStateTracker::gameMode;
    const bool single = mode == GameMode::Adventure || mode == GameMode::FreeStyle;
    if (auto* view = viewForSingle.get()) view->SetActive(single);
    // In a mode other than Adventure, FreeStyle or Server, both layouts end up hidden.
    if (auto* view = viewForMulti.get()) view->SetActive(mode == GameMode::Server);
}

ModelPlacer* SearchHelpPanelController::Placer() const {
    if (auto* placer = modelPlacerARCore.get()) return placer;
    return modelPlacerARKit.get();
}

void SearchHelpPanelController::AirMode() {
    // With neither placer present the flag is skipped, but the event is still sent and the panel
    // still closes.
    if (ModelPlacer* placer = Placer()) placer->airModeOn = true;
    SendAnalyticsEvent(engine(), GameTypeCustomEvents::AIR_MODE_PLAYED);
    gameObject().SetActive(false);
}

void SearchHelpPanelController::KeepSearching() {
    if (ModelPlacer* placer = Placer()) placer->airModeOn = false;
    gameObject().SetActive(false);
}

} // namespace game
