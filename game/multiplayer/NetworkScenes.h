#pragma once
// The scenes the networking layer can load on every phone, by the index the phones agree on.
#include <string>
#include <string_view>
#include <vector>

namespace game::NetworkScenes {

/// The index of the scene; -1 for a scene the layer does not load ("Leaderboard", unknown names).
int IndexOf(std::string_view sceneName);
/// The scene at the index; empty for an unused index (3) or one outside the table.
std::string_view NameOf(int index);
/// Scene names by index, empty where unused.
std::vector<std::string> Table();

} // namespace game::NetworkScenes
