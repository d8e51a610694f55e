/*
 * Changes an audio source's volume a little each frame from coroutines that suspend until the next
 * frame. Each routine checks its source once at the start, logging a missing one, and fetches it
 * again after every wait, because it may be gone by then. FadeIn and SetVolumeSmoothly move by a
 * share of the full volume range, FadeOut by a share of the volume it started from.
 */
#include "game/ui/FadeinOutController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {
namespace {

/// The volume change of this frame.
float FrameStep(const engine::AudioSource& source, float fadeTime) {
    // A full step ends FadeIn or FadeOut after one change, and the division below never sees zero.
    if (fadeTime <= 0) return 1.0f;
    // A 0.02 s frame in a 4 s fade gives 0.005, so 200 such frames cover the full range.
    return source.engine().time().deltaTime / fadeTime;
}

/// The live source, or null (logged) when the routine was given none.
engine::AudioSource* SourceToFade(const engine::Ref<engine::AudioSource>& audioSource, const char* routine,
                                  float fadeTime) {
    engine::AudioSource* source = audioSource.get();
    if (!source) {
        engine::Log::Warning(std::string(routine) + " has no audio source to fade");
        return nullptr;
    }
    if (fadeTime <= 0)
        engine::Log::Warning(std::string(routine) + " on '" + source->name() + "' got a fade time of " +
                             std::to_string(fadeTime) + " s; fading at once");
    return source;
}

} // namespace

// The Ref is taken by value so that the coroutine keeps its own copy while suspended. Starting
// from a volume of 0.5, a 3 s fade takes about 1.5 s.
engine::Task FadeinOutController::FadeIn(engine::Ref<engine::AudioSource> audioSource, float fadeTime) {
    engine::AudioSource* source = SourceToFade(audioSource, "FadeIn", fadeTime);
    if (!source) co_return;
    // A source that is still playing, as after an interrupted FadeOut, carries on and rises from
    // its current volume.
    if (!source->isPlaying()) source->Play();
    while ((source = audioSource.get()) && source->volume() < 1.0f) {
        source->SetVolume(source->volume() + FrameStep(*source, fadeTime));
        co_await engine::NextFrame{};
    }
}

engine::Task FadeinOutController::FadeOut(engine::Ref<engine::AudioSource> audioSource, float fadeTime) {
    engine::AudioSource* source = SourceToFade(audioSource, "FadeOut", fadeTime);
    if (!source) co_return;
    // The same share of the starting volume each second, so the fade takes fadeTime from any level.
    const float startVolume = source->volume();
    while ((source = audioSource.get()) && source->volume() > 0.0f) {
        source->SetVolume(source->volume() - startVolume * FrameStep(*source, fadeTime));
        co_await engine::NextFrame{};
    }
    // The source is null here if it vanished during the fade. Stopping it lets a later FadeIn call
    // Play again.
    if (source) source->Stop();
}

// The speed depends on fadeTime alone, not on the distance: from 0.2 up to 0.8 with a fadeTime of
// 2 s takes about 1.2 s.
engine::Task FadeinOutController::SetVolumeSmoothly(engine::Ref<engine::AudioSource> audioSource,
                                                    float volumeLevel, float fadeTime) {
    engine::AudioSource* source = SourceToFade(audioSource, "SetVolumeSmoothly", fadeTime);
    if (!source) co_return;
    while ((source = audioSource.get()) && source->volume() < volumeLevel) {
        source->SetVolume(source->volume() + FrameStep(*source, fadeTime));
        co_await engine::NextFrame{};
    }
    while ((source = audioSource.get()) && source->volume() >= volumeLevel) {
        source->SetVolume(source->volume() - FrameStep(*source, fadeTime));
        co_await engine::NextFrame{};
    }
}

} // namespace game
