/*
 * Turns each step of the shared anchor into a panel change on the intro and, once the anchor is
 * hosted or resolved, into an AnchorResolved event. The panels and the report are independent: a
 * missing intro skips the panel, but the event is still sent. The registry's flag is not touched
 * here; CharacterObjectRegistry::SetResolveStatus sets it from the event's clientid.
 */
#include "game/multiplayer/CloudAnchorStatus.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/modes/GameIntroController.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/NetworkEvents.h"
#include "platform/net/NetworkLayer.h"

namespace game {

void CloudAnchorStatus::OnAnchorInstantiated(bool isHost) {
    GameIntroController* intro = gameIntroController.get();
    if (!intro) return;
    if (isHost)
        intro->ActivateServerHostingAnchorPanel();
    else
        intro->ActivateClientFindingAnchorPanel();
}

void CloudAnchorStatus::OnAnchorHosted(bool success, const std::string& response) {
    if (!success) {
        engine::Log::Warning("Cloud Anchor not hosted: " + response);
        return;
    }
    if (auto* intro = gameIntroController.get()) intro->ActivateServerAnchorHostedPanel();
    SendResolvedStatus();
}

void CloudAnchorStatus::OnAnchorResolved(bool success, const std::string&) {
    // Once the match runs, even a success stops here, so the waiting panel does not come up during
    // play and no second report goes out.
    if (!success || GameStateTracker::gameState == GameState::PlayingMulti) {
        engine::Log::Info("Cloud Anchor could not be resolved. Will attempt again. ");
        return;
    }
    if (auto* intro = gameIntroController.get()) intro->ActivateClientWaitingGameStartPanel();
    SendResolvedStatus();
}

void CloudAnchorStatus::SendResolvedStatus() {
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    if (!layer) {
        engine::Log::Warning("AnchorResolved not sent: no network session");
        return;
    }
    if (auto event = AnchorResolved::Create(*layer)) {
        // The id must match the netid of this player's record, or SetResolveStatus finds nothing
        // to mark. It is 0 until CreatePlayer has run for the phone's own character.
        event.clientid(CharacterObjectRegistry::MyCharacterId());
        event.Send();
    }
}

void CloudAnchorStatus::ShowSurfaceSearchAgain() {
    GameIntroController* intro = gameIntroController.get();
    if (!intro) return;
    for (auto* panel : {intro->serverAnchorHostedPanel.get(), intro->serverWaitingToStartGamePanel.get(),
                        intro->screenShotPanel.get()})
        if (panel) panel->SetActive(false);
    intro->ActivateSearchingPanel();
    // The intro's placement check runs again, so that the placing panel and its confirm come back.
    intro->isModelPlacementComplete = false;
}

} // namespace game
