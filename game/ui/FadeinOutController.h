#pragma once
// The volume fades every music change goes through. Each routine changes the volume once per frame
// by the last frame's duration ÷ fadeTime and is returned as a task for the calling component to
// start (StartTask), so stopping that component's tasks ends the fade. A fade whose source is
// destroyed ends quietly; a fadeTime of 0 or less fades in a single step.
#include "engine/audio/Audio.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace game {

class FadeinOutController {
public:
    /// Starts the source if it is not playing, then raises the volume to 1 over fadeTime seconds.
    static engine::Task FadeIn(engine::Ref<engine::AudioSource> audioSource, float fadeTime);
    /// Lowers the volume from where it is to 0 over fadeTime seconds, then stops the source.
    static engine::Task FadeOut(engine::Ref<engine::AudioSource> audioSource, float fadeTime);
    /// Raises the volume to volumeLevel if below it, then lowers it until it is one step under the
    /// level, and ends there. At a level of 0 the volume holds at 0 until the task is stopped.
    static engine::Task SetVolumeSmoothly(engine::Ref<engine::AudioSource> audioSource, float volumeLevel,
                                          float fadeTime);
};

} // namespace game
