/*
 * Translates between scene names and indices through one array in which the position is the index,
 * so moving an entry changes what its index means.
 */
#include "game/multiplayer/NetworkScenes.h"

#include "game/core/SceneNames.h"

#include <array>

namespace game::NetworkScenes {
namespace {

// Index 3 is not used.
constexpr std::array<const char*, 5> SCENES{SceneNames::INTRO, SceneNames::MENU, SceneNames::LEVEL_CLASSIC,
                                            "", SceneNames::LOBBY};

} // namespace

int IndexOf(std::string_view sceneName) {
    // An empty name is turned away before the search, so it never gets an index.
    if (sceneName.empty()) return -1;
    for (size_t i = 0; i < SCENES.size(); ++i)
        if (sceneName == SCENES[i]) return int(i);
    return -1;
}

std::string_view NameOf(int index) {
    // The -1 that IndexOf gives for an unknown name comes back as an empty view.
    if (index < 0 || size_t(index) >= SCENES.size()) return {};
    return SCENES[size_t(index)];
}

std::vector<std::string> Table() {
    return {SCENES.begin(), SCENES.end()};
}

} // namespace game::NetworkScenes
