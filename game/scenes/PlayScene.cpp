#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelTableObjects.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/SceneAudio.h"

namespace game {

engine::GameObject& PlaySceneCanvas(engine::Engine& engine) {
    if (auto* canvas = engine.Find(PLAY_CANVAS, true)) return *canvas;
    auto& canvas = engine.CreateObject(PLAY_CANVAS);
    canvas.AddComponent<engine::Canvas>();
    return canvas;
}

void BuildPlayScene(engine::Engine& engine) {
    PlaySceneCanvas(engine);
    AddPlayGameModeController(engine);
    AddPlayArRoots(engine);
    AddPlayPlacement(engine);
    AddPlayThrower(engine);
    AddPlayThrowSlider(engine);
    AddLevelDeterminer(engine);
    // Here as well as in the menu: remote updates that arrive during play reach the level table, and a
    // headless run, which leaves the menu within its 2 s wait, still reads the remote values.
    AddRemoteGameDataUpdater(engine);
    AddPlayAdventurePanels(engine);
    AddPlayFreeStylePanels(engine);
    AddPlayMultiplayerPanels(engine);
    AddPlayBonusAnimations(engine);
    AddPlayCountdown(engine);
    AddPlayBallSelection(engine);
    AddPlaySearchHelpPanel(engine);
    AddPlayIntroPanels(engine);
    AddPlayCloudAnchors(engine);
    AddPlayPausePanel(engine);
    AddGamePlayMusic(engine);
    AddClickSounds(engine);
}

} // namespace game
