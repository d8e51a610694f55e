#pragma once
// The windows of the main menu scene "Menu", one builder per window, each in its own file under
// game/scenes/menu/. BuildMenuScene creates the canvas and the main panels and wires them together;
// every button has a stable object name, so a player, a script or a bot can press it by name.
namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

class LoadingScreenController;
class MainButtons;

/// The hidden level list window with its SceneListController: one button per level
/// ("LevelButton_" + level name) with its "lock" and "Stars" children, the Free Style button and the
/// close button. sizeWindow and mainMenu are set by the caller.
engine::GameObject& AddLevelListWindow(engine::Engine& engine, engine::GameObject& canvas);
/// The hidden size-choice window with its ScaledSceneLauncher (three size buttons, the start button) and
/// the loading screen it shows; the back button returns to levelList. The size buttons tell buttons too,
/// where there is a main menu (null in the lobby).
engine::GameObject& AddSizeWindow(engine::Engine& engine, engine::GameObject& canvas, MainButtons* buttons,
                                  engine::GameObject& levelList);
/// The hidden multiplayer menu (host, join, back) with the SessionConnector its buttons call, the hidden
/// QR-scanner panel "QRScannerMenu" (try again, back) and the scanner's camera. mainPanel is the main
/// button panel; loadingScreen shows the connection's progress.
engine::GameObject& AddMultiplayerMenu(engine::Engine& engine, engine::GameObject& canvas,
                                       MainButtons& buttons, engine::GameObject& mainPanel,
                                       LoadingScreenController& loadingScreen);
/// The hidden options window: rate, share, contact and close.
engine::GameObject& AddOptionsWindow(engine::Engine& engine, engine::GameObject& canvas);
/// The hidden quit window of the back key: quit or stay.
engine::GameObject& AddQuitWindow(engine::Engine& engine, engine::GameObject& canvas);

} // namespace game
