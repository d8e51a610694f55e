/*
 * Applies received global events to this phone's game. The base class picks the overload by type
 * number and passes a read-only view of the event. No handler keeps state: each looks up its
 * target when the event arrives, so one whose target is absent changes nothing.
 */
#include "game/multiplayer/NetworkCallbacks.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/core/SceneSizes.h"
#include "game/modes/GameIntroController.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/DetermineWinner.h"
#include "game/multiplayer/MultiPlayerGamePlayController.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/shot/Self.h"
#include "platform/net/NetworkLayer.h"

namespace game {

void NetworkCallbacks::OnEvent(const SetColor& event) {
    // The event reaches every phone, but only the one whose character is named may go on.
    if (event.clientid() != CharacterObjectRegistry::MyCharacterId()) return;
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    // A missing layer is passed on as a null entity, so one test covers both cases.
    if (auto character = Character::Of(layer ? layer->FindEntity(event.clientid()) : nullptr))
        character->Color(event.CharacterColor());
}

void NetworkCallbacks::OnEvent(const ActivateMultiplayerGamePanel&) {
    if (auto* intro = engine().FindObjectOfType<GameIntroController>())
        intro->ActivateMultiplayerGamePlayPanel();
    else
        engine::Log::Warning("The multiplayer game starts without a game intro in the scene");
}

void NetworkCallbacks::OnEvent(const SmokeBonusEvent&) {
    for (Self* self : engine().FindObjectsOfType<Self>())
        self->ActivateSmokeTemporarily();
}

// A state without a matching size leaves the previous scene size in force.
void NetworkCallbacks::OnEvent(const ScaleScene& event) {
    if (const std::optional<float> size = SceneSizeForState(event.SceneSize()))
        GameStateTracker::sceneSize = *size;
}

void NetworkCallbacks::OnEvent(const MultiplayerResetGame&) {
    OnMultiplayerResetGame(engine());
}

void NetworkCallbacks::OnEvent(const MultiPlayerGamePlay& event) {
    OnMultiPlayerGamePlay(engine(), event.TimeLeft());
}

// Without a round controller in the scene the score is dropped, not stored for later.
void NetworkCallbacks::OnEvent(const FinalScore& event) {
    if (auto* round = engine().FindObjectOfType<MultiPlayerGamePlayController>(true))
        round->NoteFinalScore(event.clientid(), event.Score());
}

} // namespace game
