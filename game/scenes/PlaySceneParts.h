#pragma once
// The parts of the play scene "LEVEL_CLASSIC", one function per area, each defined in its own file
// under game/scenes/play/. BuildPlayScene creates the canvas and calls them in order; parts find each
// other by type or by object name, so that one part can be added without touching another.
namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

/// Name of the play scene's screen overlay canvas, which holds every panel.
inline constexpr const char* PLAY_CANVAS = "PlayCanvas";

/// The play scene's canvas, created (with its Canvas) when the scene has none yet.
engine::GameObject& PlaySceneCanvas(engine::Engine& engine);

/// Parent of the play scene's multiplayer objects, switched on only in multiplayer.
inline constexpr const char* MULTI_PLAYER_KIT = "MultiPlayerKit";
/// The mode's set-up of the scene: the hidden multiplayer kit, on in multiplayer; in single player a
/// network session left over from an earlier game is shut down.
void AddPlayGameModeController(engine::Engine& engine);
/// The ARCore and ARKit roots with their cameras, the AR system selector and the session-health
/// controller; persistent, a copy from a later load removes itself.
void AddPlayArRoots(engine::Engine& engine);
/// Both platforms' hoop placers with the plane and point-cloud visualisers (after the AR roots).
void AddPlayPlacement(engine::Engine& engine);
/// The thrower "Player" with its too-close warning panel and the player marker it creates.
void AddPlayThrower(engine::Engine& engine);
/// The throw slider, bound to the scene's thrower.
void AddPlayThrowSlider(engine::Engine& engine);

/// Object names by which the intro controller shows the single-player play panels.
inline constexpr const char* ADVENTURE_GAME_PLAY_PANEL = "AdventureGamePlayPanel";
inline constexpr const char* FREE_STYLE_GAME_PLAY_PANEL = "FreeStyleGamePlayPanel";
/// The hidden Adventure play panel with its round, and its success, fail, extra-time, intro and wind panels.
void AddPlayAdventurePanels(engine::Engine& engine);
/// The hidden Free Style play panel with its round, high-score celebration, intro and wind panels.
void AddPlayFreeStylePanels(engine::Engine& engine);
/// The pick-up animations and sounds of the four bonus kinds.
void AddPlayBonusAnimations(engine::Engine& engine);

/// Object names of the intro's panels that other parts and the front doors (bots, scripts) look for.
inline constexpr const char* BALL_SELECTION_PANEL = "BallSelectionPanel";
inline constexpr const char* SEARCH_HELP_PANEL = "SearchHelpPanel";
/// The multiplayer round's play panel, bound by the intro when a part built before it made one.
inline constexpr const char* MULTI_PLAYER_GAME_PLAY_PANEL = "MultiPlayerGamePlayPanel";
/// The hidden multiplayer play panel with its round, clock, live scoreboard and music, and the hidden
/// results panel "MultiplayerSuccessPanel" with its replay and close controls.
void AddPlayMultiplayerPanels(engine::Engine& engine);
/// The hidden countdown panel "CountDownTimerPanel" with its number "CountDownTimer" and their sounds.
void AddPlayCountdown(engine::Engine& engine);
/// The hidden ball selection panel with the six balls, bound to the scene's thrower.
void AddPlayBallSelection(engine::Engine& engine);
/// The hidden search-help panel (air mode or keep searching), bound to the hoop placers.
void AddPlaySearchHelpPanel(engine::Engine& engine);
/// The intro controller with the search, placing and multiplayer waiting panels; last, since it binds
/// the placers, the thrower, the play panels and the ball selection the other parts built.
void AddPlayIntroPanels(engine::Engine& engine);

/// The reset control on the host's hosting panels and on a joining phone's finding-anchor panel.
inline constexpr const char* RESET_ANCHOR_BUTTON = "ResetAnchorButton";
/// The shared anchor's controller, spawner and status in the multiplayer kit,
/// the connection error panel and the reset controls on the intro's anchor panels (after the intro).
void AddPlayCloudAnchors(engine::Engine& engine);

inline constexpr const char* PAUSE_PANEL = "PausePanel";
/// The pause panel of the single-player rounds (Resume, Restart, Main menu) and its PauseMenu.
void AddPlayPausePanel(engine::Engine& engine);

} // namespace game
