/*
 * Takes a departed player's record out of the registry when their Character entity detaches, and
 * on the host then checks again whether the start can be offered.
 */
#include "game/multiplayer/LeavingPlayerWatch.h"

#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/ServerCallbacks.h"
#include "platform/net/NetworkEntity.h"

namespace game {

void LeavingPlayerWatch::OnEntityDetached(platform::net::NetworkEntity& entity) {
    if (entity.templateId() != int(EntityTemplates::Character)) return;
    // Already gone when the scoreboard heard it first.
    const CharacterRecord record =
        CharacterObjectRegistry::GetCharacterViaEntityNetworkId(entity.networkId());
    if (!record) return;
    engine::Log::Info("Player left the game: " + record->userName);
    // Removal comes before the host's check below, so that the check covers only the players who
    // remain.
    CharacterObjectRegistry::RemoveCharacter(entity.networkId());
    if (GameStateTracker::gameMode == GameMode::Server)
        ServerCallbacks::OfferStartOnceEveryoneFoundTheHoop(engine());
}

} // namespace game
