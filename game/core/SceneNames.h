#pragma once
// Names of the game's scenes, in build-index order (the menu music relies on Menu = 1, play = 2, lobby = 3).
namespace game::SceneNames {

inline constexpr const char* INTRO = "Intro";
inline constexpr const char* MENU = "Menu";
inline constexpr const char* LEVEL_CLASSIC = "LEVEL_CLASSIC";
inline constexpr const char* LOBBY = "Lobby";
inline constexpr const char* LEADERBOARD = "Leaderboard";

} // namespace game::SceneNames
