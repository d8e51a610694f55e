/*
 * Stores the chosen scene scale, passes the choice on from the hosting phone and starts the play
 * scene. The three size handlers share SetSize, which writes GameStateTracker::sceneSize before it
 * calls SendSceneSize, so the local size is set even when nothing can be sent.
 */
#include "game/ar/ScaledSceneLauncher.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ar/ScaleSceneSender.h"
#include "game/core/GameStateTracker.h"
#include "game/core/LevelLoader.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneSizes.h"

namespace game {

void ScaledSceneLauncher::SetSizeTable() {
    SetSize(SceneSizeState::Table);
}

void ScaledSceneLauncher::SetSizeFloor() {
    SetSize(SceneSizeState::Floor);
}

void ScaledSceneLauncher::SetSizeOutdoor() {
    SetSize(SceneSizeState::OutDoor);
}

void ScaledSceneLauncher::SetSize(SceneSizeState sceneSize) {
    GameStateTracker::sceneSize = *SceneSizeForState(int(sceneSize));
    SendSceneSize(sceneSize);
}

void ScaledSceneLauncher::SendSceneSize(SceneSizeState sceneSize) {
    // The other modes return quietly; a missing sender is an error only on the host.
    if (GameStateTracker::gameMode != GameMode::Server) return;
    auto* sender = engine().Service<ScaleSceneSender>();
    if (!sender) {
        engine::Log::Error("ScaleScene not sent: no network session to send it through");
        return;
    }
    sender->SendScaleScene(sceneSize);
}

void ScaledSceneLauncher::LoadTheScene() {
    gameObject().SetActive(false);
    if (auto* screen = loadingScreen.get()) screen->SetActive(true);
    // LevelLoader loads the scene on every phone when this one runs the session as server, so the
    // host's start button takes the others along.
    LevelLoader(engine()).LoadScene(SceneNames::LEVEL_CLASSIC);
}

} // namespace game
