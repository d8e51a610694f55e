/*
 * Creates the audio objects of a scene: looping music with its controller, and a shared click
 * sound. Both music builders take their source from LoopingSource and hand it to a controller on
 * the same object.
 */
#include "game/scenes/SceneAudio.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/ui/BackGroundMusicController.h"
#include "game/ui/ButtonClickSound.h"
#include "game/ui/GamePlayBackgroundMusicController.h"

namespace game {
namespace {

// The source is returned so that the caller can bind it to a controller; a null clip is accepted
// and leaves the source empty.
engine::AudioSource& LoopingSource(engine::GameObject& object, engine::ClipRef clip) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = std::move(clip);
    source.loop = true;
    return source;
}

} // namespace

void AddMenuMusic(engine::Engine& engine) {
    auto& object = engine.CreateObject("BackGroundMusic");
    auto& source = LoopingSource(object, engine::MakeClip("menu_music", 0.0f, true));
    source.SetVolume(0.0f); // the fade-in on the menu's load brings it up
    object.AddComponent<BackGroundMusicController>().audioSource = &source;
}

void AddGamePlayMusic(engine::Engine& engine) {
    auto& object = engine.CreateObject("GamePlayBackgroundMusic");
    // Starts without a clip, since the theme is not fixed here; the controller receives the five
    // theme clips next to the source.
    auto& source = LoopingSource(object, nullptr);
    auto& music = object.AddComponent<GamePlayBackgroundMusicController>();
    music.audioSource = &source;
    music.classicMusic = engine::MakeClip("classic_music", 0.0f, true);
    music.forestMusic = engine::MakeClip("forest_music", 0.0f, true);
    music.winterMusic = engine::MakeClip("winter_music", 0.0f, true);
    music.halloweenMusic = engine::MakeClip("halloween_music", 0.0f, true);
    music.beachMusic = engine::MakeClip("beach_music", 0.0f, true);
}

void AddClickSounds(engine::Engine& engine) {
    auto& object = engine.CreateObject("ClickAudio");
    auto& source = object.AddComponent<engine::AudioSource>();
    auto click = engine::MakeClip("ClickSound", 0.08f);
    // Searches with true so that buttons in hidden windows are included. Each call adds a
    // component without checking for an earlier one, so a second call would double them.
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>(true)) {
        auto& sound = button->gameObject().AddComponent<ButtonClickSound>();
        sound.audioSource = &source;
        sound.ClickSound = click;
    }
}

} // namespace game
