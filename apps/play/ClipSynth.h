#pragma once
// The game's sounds made by the program itself: each clip name maps to a small recipe (tones, noise
// bursts, a simple looped tune for music), so the desktop needs no sound files.
#include "engine/audio/Audio.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dribbix::play {

/// Mono samples in -1..1 at ClipSynth::SAMPLE_RATE.
using Samples = std::vector<float>;

/// What a clip name sounds like, chosen from the words in it.
enum class SoundRecipe {
    MenuMusic,
    ClassicTheme,
    ForestTheme,
    WinterTheme,
    HalloweenTheme,
    BeachTheme,
    Whistle,
    Tick,
    Ding,
    Beep,
    FinalBeep,
    Click,
    Catch,
    Floor,
    Backboard,
    Rim,
    Mast,
    Combo,
    Score,
    Bonus,
    Star,
    Counter,
    TryAgain,
    Whoosh,
    Pumpkin,
    Fanfare,
    Blip
};

/// The recipe for a clip name (case-insensitive keywords; anything unknown is a soft blip).
SoundRecipe RecipeForClip(std::string_view name);
/// Synthesises a recipe; the name seeds the small variations (pitch of a blip, timbre of a combo).
Samples Synthesize(SoundRecipe recipe, std::string_view name);

class ClipSynth {
public:
    static constexpr int SAMPLE_RATE = 48000;
    /// The samples of the clip, synthesised on first use and kept for the run.
    std::shared_ptr<const Samples> SamplesFor(const engine::AudioClip& clip);

private:
    std::unordered_map<std::string, std::shared_ptr<const Samples>> cache_;
};

} // namespace dribbix::play
