#pragma once
// The menu music: one object for the whole process. It fades in when the menu loads and out when
// the play scene or the lobby loads; a copy made by loading the menu again destroys itself.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

#include <string>

namespace game {

class BackGroundMusicController : public engine::Component {
public:
    static constexpr int MENU_SCENE_INDEX = 1;
    static constexpr int PLAY_SCENE_INDEX = 2;
    static constexpr int LOBBY_SCENE_INDEX = 3;
    static constexpr float FADE_IN_SECONDS = 3;
    static constexpr float FADE_OUT_SECONDS = 4;

    /// The source on the same object, carrying the menu music clip.
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;

private:
    void OnSceneLoaded(int buildIndex);

    bool kept_ = false; // the first instance, which survives scene changes
    engine::Connection sceneLoaded_;
};

} // namespace game
