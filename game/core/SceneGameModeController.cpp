/*
 * Matches the scene's network parts to the game mode once, on Awake.
 */
#include "game/core/SceneGameModeController.h"

#include "engine/core/Engine.h"
#include "game/core/GameStateTracker.h"
#include "platform/net/NetworkSession.h"

namespace game {

void SceneGameModeController::Awake() {
    const bool multiplayer =
        GameStateTracker::gameMode == GameMode::Server || GameStateTracker::gameMode == GameMode::Client;
    if (multiplayer) {
        if (auto* kit = multiPlayerKit.get()) kit->SetActive(true);
        // Server and Client leave here, since the shutdown below would end the session they are
        // about to play in.
        return;
    }
    auto* session = engine().Service<platform::NetworkSession>();
    if (session && session->IsRunning()) session->Shutdown();
}

} // namespace game
