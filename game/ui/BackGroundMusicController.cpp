/*
 * Keeps a single music object alive across scene loads and starts a fade according to the build
 * index of each scene that loads. The first instance marks itself as kept, and later copies find
 * that mark in Awake and destroy themselves before they subscribe to scene loads.
 */
#include "game/ui/BackGroundMusicController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ui/FadeinOutController.h"

namespace game {

void BackGroundMusicController::Awake() {
    // Only a kept instance counts: two copies created in one build must not both give way.
    for (BackGroundMusicController* other : engine().FindObjectsOfType<BackGroundMusicController>(true))
        if (other != this && other->kept_) {
            engine().Destroy(&gameObject());
            return;
        }
    kept_ = true;
    engine().DontDestroyOnLoad(gameObject());
    audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) engine::Log::Error("Menu music on '" + name() + "' has no audio source");
    sceneLoaded_ = engine().sceneLoaded.Connect(
        [this](int buildIndex, const std::string&) { OnSceneLoaded(buildIndex); });
}

void BackGroundMusicController::OnSceneLoaded(int buildIndex) {
    // A fade still running would pull the same volume against the new one. A scene with none of
    // the indices below therefore leaves the volume where the stopped fade had brought it.
    StopAllTasks();
    if (buildIndex == MENU_SCENE_INDEX)
        StartTask(FadeinOutController::FadeIn(audioSource, FADE_IN_SECONDS));
    else if (buildIndex == PLAY_SCENE_INDEX || buildIndex == LOBBY_SCENE_INDEX)
        StartTask(FadeinOutController::FadeOut(audioSource, FADE_OUT_SECONDS));
}

} // namespace game
