#include "apps/play/GalleryScript.h"

namespace dribbix::play {

const std::array<GalleryWalk, 4> GALLERY_WALKS{{
    {// A first start: the menu's windows, then the first level won, replayed and lost with the offer of
     // extra time, and the options over the menu.
     R"(frames 2
screenshot 01-intro.png
waitfor WelcomeCloseButton
wait 0.5
screenshot 02-welcome.png
press WelcomeCloseButton
wait 0.6
screenshot 03-menu.png
hold Escape 0.2
waitfor QuitWindow
wait 0.5
screenshot 04-quit-window.png
press QuitNoButton
wait 0.3
press MultiplayerButton
waitfor MultiInfoCloseButton
wait 0.5
screenshot 05-multiplayer-info.png
press MultiInfoCloseButton
waitfor MultiplayerBackButton
wait 0.5
screenshot 06-multiplayer-menu.png
press MultiplayerBackButton
wait 0.3
press LeaderboardButton
waitfor LeaderboardBackButton
wait 1
screenshot 07-leaderboard.png
press LeaderboardBackButton
waitfor AdventureButton
wait 0.5
press AdventureButton
waitfor SingleInfoCloseButton
wait 0.5
screenshot 08-single-player-info.png
press SingleInfoCloseButton
waitfor LevelButton_LEVEL_CLASSIC
wait 0.5
screenshot 09-level-list.png
press LevelButton_LEVEL_CLASSIC
waitfor FloorSizeButton
press FloorSizeButton
wait 0.5
screenshot 10-size-window.png
press LaunchButton
waitfor SearchSurfacePanel
screenshot 11-surface-search.png
look 0 -35
wait 2
look 1.5 0
waitfor PlacingPanel
wait 0.6
screenshot 12-placing.png
press ConfirmButton
waitfor SelectButton
wait 1.2
screenshot 13-ball-selection.png
press SelectButton
waitfor OkButton
wait 0.5
screenshot 14-adventure-intro.png
press OkButton
wait 0.6
screenshot 15-countdown.png
wait 2.55
screenshot 16-tip-off.png
wait 0.5
hold s 1
look 0 30
wait 0.5
drag 0.5 0.85 0.5 0.45 0.26
wait 1.2
screenshot 17-basket.png
wait 1
drag 0.5 0.85 0.5 0.45 0.26
wait 2.2
drag 0.5 0.85 0.5 0.45 0.26
wait 2.2
drag 0.5 0.85 0.5 0.45 0.26
wait 0.9
screenshot 18-combo.png
wait 1.3
drag 0.5 0.85 0.5 0.45 0.26
wait 2.2
drag 0.5 0.85 0.5 0.45 0.26
wait 2.5
screenshot 19-success.png
press ReplayButton
wait 4.5
drag 0.5 0.85 0.5 0.45 0.26
wait 2.2
drag 0.5 0.85 0.5 0.45 0.26
wait 2.2
drag 0.5 0.85 0.5 0.45 0.26
wait 2.2
drag 0.5 0.85 0.5 0.45 0.26
wait 2.2
drag 0.5 0.85 0.5 0.45 0.26
wait 2.2
drag 0.5 0.85 0.5 0.45 0.26
wait 2.2
drag 0.5 0.85 0.5 0.45 0.26
wait 2.2
wait 3.4
screenshot 20-bonus-marker.png
waitfor VideoPanel 60
wait 0.5
screenshot 21-extra-time-offer.png
press NoButton
waitfor FailPanel
wait 1.8
screenshot 22-fail.png
press MenuButton
waitfor OptionsButton
wait 0.6
screenshot 23-menu-with-xp.png
press OptionsButton
wait 0.5
screenshot 24-options.png
quit
)"},
    {// The next launch: the level list with progress, then Free Style and a new high score.
     R"(waitfor AdventureButton
wait 0.5
press AdventureButton
waitfor LevelButton_LEVEL_CLASSIC
wait 2
screenshot 25-level-list-progress.png
press LevelListFreeStyleButton
waitfor FloorSizeButton
press FloorSizeButton
press LaunchButton
waitfor SearchSurfacePanel
look 0 -35
wait 2
look 1.5 0
waitfor PlacingPanel
press ConfirmButton
waitfor SelectButton
wait 0.8
screenshot 26-ball-choice-1-classic.png
press NextBallButton
wait 0.8
screenshot 26-ball-choice-2-creamy.png
press NextBallButton
wait 0.8
screenshot 26-ball-choice-3-ice.png
press NextBallButton
wait 0.8
screenshot 26-ball-choice-4-toxic.png
press NextBallButton
wait 0.8
screenshot 26-ball-choice-5-mighty.png
press NextBallButton
wait 0.8
screenshot 26-ball-choice-6-fury.png
press PreviousBallButton
wait 0.3
press PreviousBallButton
wait 0.3
press PreviousBallButton
wait 0.3
press PreviousBallButton
wait 0.3
press PreviousBallButton
wait 0.3
wait 0.2
press SelectButton
waitfor OkButton
wait 0.5
screenshot 27-free-style-intro.png
press OkButton
hold s 1
look 0 30
wait 1
drag 0.5 0.85 0.5 0.45 0.26
wait 1.3
screenshot 28-free-style-high-score.png
wait 1
drag 0.5 0.85 0.5 0.45 0.26
hold w 0.4
look 0 4
wait 0.02
screenshot 28b-hoop-close-up.png
quit
)"},
    {// The next launch: hosting a multiplayer game, the lobby with its session code and the level list in
     // its multiplayer form, then back to the menu.
     R"(waitfor MultiplayerButton
wait 0.5
press MultiplayerButton
waitfor HostButton
press HostButton
waitfor QRimage 20
wait 1
screenshot 29-lobby-host.png
press LobbyStartButton
waitfor LevelListCloseButton
wait 0.6
screenshot 30-lobby-level-list.png
press LevelListCloseButton
waitfor LobbyExitButton
press LobbyExitButton
waitfor MultiplayerButton
quit
)"},
    {// The next launch: hosting a short round for a bot phone, which reads the code off the screen and
     // joins; the hoop shared while the ball is chosen, the start offered beside the ball choice, the
     // round and its results, then back to the menu.
     R"(waitfor MultiplayerButton
wait 0.5
press MultiplayerButton
waitfor HostButton
press HostButton
waitfor QRimage 20
waittext "Bot 1" 60
wait 1
screenshot 31-lobby-with-a-bot.png
press LobbyStartButton
waitfor LevelButton_LEVEL_CLASSIC
press LevelButton_LEVEL_CLASSIC
waitfor FloorSizeButton
press FloorSizeButton
press LaunchButton
waitfor SearchSurfacePanel
look 0 -35
wait 2
look 1.5 0
waitfor PlacingPanel
wait 0.6
press ConfirmButton
waitfor SelectButton
wait 1.2
screenshot 32-sharing-the-hoop.png
waitfor StartGameButton 60
wait 0.6
screenshot 33-start-beside-the-ball-choice.png
press SelectButton
wait 0.5
press StartGameButton
wait 1.5
screenshot 34-multiplayer-countdown.png
wait 3
hold s 1
look 0 30
wait 1
drag 0.5 0.85 0.5 0.45 0.26
wait 0.8
screenshot 35-multiplayer-round.png
waitfor MultiplayerCloseButton 40
wait 0.8
screenshot 36-multiplayer-results.png
press MultiplayerCloseButton
waitfor MultiplayerButton 20
quit
)",
     1},
}};

} // namespace dribbix::play
