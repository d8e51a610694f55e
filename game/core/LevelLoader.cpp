/*
 * Sends a scene load to the network session or to the local engine, and finds the level that
 * follows a given one. The menu and leaderboard loads also go through LoadScene, so on a running
 * host they take every phone along.
 */
#include "game/core/LevelLoader.h"

#include "engine/core/Engine.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/SceneNames.h"
#include "platform/net/NetworkSession.h"

namespace game {

void LevelLoader::LoadScene(const std::string& name) {
    auto* session = engine_.Service<platform::NetworkSession>();
    if (session && session->IsRunning() && session->IsServer()) {
        session->LoadSceneOnAllPhones(name);
        return;
    }
    engine_.LoadScene(name);
}

void LevelLoader::LoadMainMenu() {
    LoadScene(SceneNames::MENU);
}
void LevelLoader::LoadLeaderboard() {
    LoadScene(SceneNames::LEADERBOARD);
}

std::string LevelLoader::GetNextLevelName(std::string_view currentLevelName) {
    // The level keys are listed in play order.
    const auto levels = PlayerPrefsHandler::LevelKeyTable();
    // Testing i + 1 keeps the next entry in range and also holds for an empty table, where size()
    // - 1 would wrap around. The last entry has no successor and is not compared.
    for (size_t i = 0; i + 1 < levels.size(); ++i)
        if (currentLevelName == levels[i].levelName) return std::string(levels[i + 1].levelName);
    return "NO_LEVEL";
}

} // namespace game
