#pragma once
// The single-player round panels of the play scene: the Adventure play panel with its results, offer,
// intro and wind panels; the Free Style panel with its intro and wind panels; the bonus pick-up
// animations. The intro controller shows the play panels by name.
namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

/// Object names the intro controller and the tests find the panels by.
inline constexpr const char* ADVENTURE_GAME_PLAY_PANEL = "AdventureGamePlayPanel";
inline constexpr const char* FREE_STYLE_GAME_PLAY_PANEL = "FreeStyleGamePlayPanel";

/// The hidden Adventure play panel with its round, and the hidden success, fail, extra-time, intro and
/// wind panels.
void AddPlayAdventurePanels(engine::Engine& engine);
/// The hidden Free Style panel with its round, high-score celebration, intro and wind panels.
void AddPlayFreeStylePanels(engine::Engine& engine);
/// The pick-up animations and sounds of the four bonus kinds.
void AddPlayBonusAnimations(engine::Engine& engine);

} // namespace game
