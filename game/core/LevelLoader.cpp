#include "game/core/LevelLoader.h"

#include "engine/core/Engine.h"
#include "game/core/SceneNames.h"
#include "platform/net/NetworkSession.h"

#include <array>

namespace game {
namespace {

constexpr std::array<const char*, 15> LEVEL_ORDER = {
    "LEVEL_CLASSIC",       "LEVEL_CLASSIC_SENIOR", "LEVEL_CLASSIC_TORVEL",   "LEVEL_FOREST",
    "LEVEL_FOREST_SENIOR", "LEVEL_FOREST_TORVEL",  "LEVEL_WINTER",           "LEVEL_WINTER_SENIOR",
    "LEVEL_WINTER_TORVEL", "LEVEL_HALLOWEEN",      "LEVEL_HALLOWEEN_SENIOR", "LEVEL_HALLOWEEN_TORVEL",
    "LEVEL_BEACH",         "LEVEL_BEACH_SENIOR",   "LEVEL_BEACH_TORVEL"};

} // namespace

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
    for (size_t i = 0; i + 1 < LEVEL_ORDER.size(); ++i)
        if (currentLevelName == LEVEL_ORDER[i]) return LEVEL_ORDER[i + 1];
    return "NO_LEVEL";
}

} // namespace game
