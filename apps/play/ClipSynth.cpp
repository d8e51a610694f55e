/*
 * Computes the game's sounds from clip names instead of reading sound files. SamplesFor answers
 * from a cache keyed by name; on a miss, RecipeForClip picks a recipe from words in the name and
 * Synthesize builds either a four-bar theme or an effect. Both kinds are layered from AddTone and
 * AddBurst, which add into one growing mono buffer, and both end in Normalize. Noise and small
 * variations are seeded from a hash of the name, so a name gives the same samples each time.
 */
#include "apps/play/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace dribbix::play {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float RATE = float(ClipSynth::SAMPLE_RATE);

enum class Wave { Sine, Triangle, Square, Saw };

// Note 69 is 440 Hz and twelve semitones double the frequency, so 57 gives 220 Hz and 81 gives 880
// Hz.
float Hz(float midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

// Phase counts cycles, not radians, and only its fraction matters, so callers may let it grow.
// Triangle starts at its peak of 1 and saw at -1; the attack in AddTone hides that jump at the
// start of a note.
float Oscillate(Wave wave, float phase) {
    const float p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * PI * p);
    case Wave::Triangle:
        return 4 * std::abs(p - 0.5f) - 1;
    case Wave::Square:
        // A rounded square: bright but without the harshest harmonics.
        return std::tanh(4 * std::sin(2 * PI * p)) * 0.8f;
    case Wave::Saw:
        return 2 * p - 1;
    }
    return 0;
}

// A small deterministic noise source, so every run sounds the same.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator, and maps the other 24
        // to -1 up to just below 1. A state of 0x80000000 becomes 2^23, which gives 0.
        return float(state_ >> 8) / float(1 << 23) - 1.0f;
    }

private:
    uint32_t state_;
};

// FNV-1a over the bytes. The result seeds the noise and picks keys, pitches and wave shapes, so
// changing the hash changes how many clips sound. The cast to uint8_t gives bytes above 127 the
// same value whether char is signed or not.
uint32_t Hash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text)
        h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

// One note for AddTone. Callers use designated initializers, which must follow the order of
// declaration, so moving a field breaks them.
struct Tone {
    float startSeconds = 0;
    float seconds = 0.2f;
    float frequency = 440;
    float endFrequency = 0; ///< glide target; 0 keeps the pitch
    Wave wave = Wave::Sine;
    float amplitude = 0.5f;
    float attack = 0.005f;
    float decay = 0;   ///< exponential decay rate per second; 0 holds until the release
    float vibrato = 0; ///< semitones of a 5.5 Hz wobble
};

// Adds the note on top of what the buffer already holds and lengthens the buffer when the note
// runs past its end, so notes can overlap and be added in any order.
void AddTone(Samples& out, const Tone& t) {
    const size_t begin = size_t(t.startSeconds * RATE);
    const size_t count = size_t(t.seconds * RATE);
    if (out.size() < begin + count) out.resize(begin + count, 0.0f);
    // The fade-out takes 20 ms, or 30% of a short note: a 0.03 s blip fades over 9 ms and still
    // has a body.
    const float release = std::min(0.02f, t.seconds * 0.3f);
    float phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const float time = float(i) / RATE;
        // The glide moves by equal musical intervals in equal times. From 180 to 90 Hz it passes
        // about 127 Hz halfway, not 135.
        const float glide = t.endFrequency > 0
                                ? t.frequency * std::pow(t.endFrequency / t.frequency, time / t.seconds)
                                : t.frequency;
        // Vibrato is the swing to either side in semitones: 0.6 on a 2300 Hz whistle reaches about
        // 2381 Hz at the top.
        const float wobble =
            t.vibrato > 0 ? std::pow(2.0f, t.vibrato * std::sin(2 * PI * 5.5f * time) / 12) : 1.0f;
        // Phase is summed sample by sample because the pitch can change on the way; multiplying
        // the current frequency by the time would bend the glide and the wobble.
        phase += glide * wobble / RATE;
        // The lower bound avoids a division by zero when the attack is 0.
        float envelope = std::min(1.0f, time / std::max(t.attack, 1e-4f));
        if (t.decay > 0) envelope *= std::exp(-t.decay * time);
        // Brings the level down to nearly zero at the last sample, so that a held note does not
        // end in a click.
        envelope *= std::min(1.0f, (t.seconds - time) / release);
        out[begin + i] += t.amplitude * envelope * Oscillate(t.wave, phase);
    }
}

// One noise hit for AddBurst; as with Tone, the initializers depend on the order of the fields.
struct Burst {
    float startSeconds = 0;
    float seconds = 0.1f;
    float amplitude = 0.5f;
    float decay = 30;
    float smoothing = 0.5f; ///< 0 = white, towards 1 = darker (one-pole low-pass)
    float resonance = 0;    ///< frequency of a ringing tone mixed into the burst, 0 = none
};

// Mixes into the buffer like AddTone, but with no attack or release: a burst starts at full level
// and relies on its decay. With the defaults, 30 per second over 0.1 s, about 5% is left at the
// end. The noise source is shared by reference, so the order of the calls decides which noise each
// burst gets.
void AddBurst(Samples& out, const Burst& b, Noise& noise) {
    const size_t begin = size_t(b.startSeconds * RATE);
    const size_t count = size_t(b.seconds * RATE);
    if (out.size() < begin + count) out.resize(begin + count, 0.0f);
    float low = 0;
    for (size_t i = 0; i < count; ++i) {
        const float time = float(i) / RATE;
        // Moves part of the way to the next noise value: all of it at smoothing 0, a tenth at 0.9,
        // which removes most of the high frequencies.
        low += (noise.Next() - low) * (1 - b.smoothing);
        float v = low;
        if (b.resonance > 0) v = 0.6f * v + 0.4f * std::sin(2 * PI * b.resonance * time);
        out[begin + i] += b.amplitude * std::exp(-b.decay * time) * v;
    }
}

// Scales in both directions, so quiet sounds are raised too: a loudest sample of 1.6 with a peak
// of 0.8 halves everything. An empty or silent buffer returns early, before the division by its
// maximum.
void Normalize(Samples& s, float peak) {
    float max = 0;
    for (float v : s)
        max = std::max(max, std::abs(v));
    if (max <= 0) return;
    for (float& v : s)
        v *= peak / max;
}

// --- music ------------------------------------------------------------------------------------------

struct Theme {
    // Quarter-note beats, four to a bar: at 100 the bar lasts 2.4 s and the whole loop 9.6 s.
    float bpm;
    int key;                   ///< midi note of the tonic
    std::array<int, 7> scale;  ///< semitones of the scale degrees
    std::array<int, 4> chords; ///< scale degree of each bar's chord
    std::array<int, 8> melody; ///< scale degrees over one bar of eighth notes; -1 rests
    Wave lead;
    float leadDecay;
    float vibrato;
    bool offbeatHats;
};

// The themes are built once and returned by reference. MenuMusic has no case of its own and takes
// the default. Scale degrees in chords and melody count from 0, so chord 4 stands on the fifth
// note of the scale.
const Theme& ThemeFor(SoundRecipe recipe) {
    static const Theme MENU{
        100, 60,   {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 3}, {0, -1, 2, 4, -1, 2, 1, -1}, Wave::Triangle, 3,
        0,   false};
    static const Theme CLASSIC{
        112, 55, {0, 2, 4, 5, 7, 9, 11}, {0, 3, 4, 0}, {4, 2, 0, 2, 4, 4, 4, -1}, Wave::Square, 5, 0, true};
    static const Theme FOREST{
        88,    62,   {0, 2, 3, 5, 7, 9, 10}, {0, 6, 3, 0}, {0, 2, 4, -1, 3, 2, 0, -1}, Wave::Sine, 1.5f,
        0.25f, false};
    static const Theme WINTER{
        78, 57, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 2, 6}, {4, -1, 3, 2, -1, 0, 2, -1}, Wave::Sine, 6, 0, false};
    static const Theme HALLOWEEN{
        96, 52, {0, 1, 4, 5, 7, 8, 11}, {0, 5, 4, 0}, {0, 1, 0, 6, 5, -1, 4, -1}, Wave::Saw, 4, 0.1f, false};
    static const Theme BEACH{
        124, 53,  {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 4}, {-1, 4, -1, 5, 4, 2, -1, 0}, Wave::Triangle, 9,
        0,   true};
    switch (recipe) {
    case SoundRecipe::ClassicTheme:
        return CLASSIC;
    case SoundRecipe::ForestTheme:
        return FOREST;
    case SoundRecipe::WinterTheme:
        return WINTER;
    case SoundRecipe::HalloweenTheme:
        return HALLOWEEN;
    case SoundRecipe::BeachTheme:
        return BEACH;
    default:
        return MENU;
    }
}

// Turns a scale degree into a midi note, carrying degrees past 6 into the next octave. In the menu
// theme degree 9 is the scale's third note an octave up: 60 + 4 + 12 = 76.
int Degree(const Theme& t, int degree, int octave = 0) {
    const int d = ((degree % 7) + 7) % 7;
    return t.key + t.scale[size_t(d)] + 12 * (octave + degree / 7);
}

// Four bars of bass, chord, melody and drums; the tail is trimmed to whole bars so it loops cleanly.
Samples MakeTheme(const Theme& t, uint32_t seed) {
    const float beat = 60.0f / t.bpm;
    const float bar = 4 * beat;
    Samples out(size_t(4 * bar * RATE), 0.0f);
    Noise noise(seed);
    for (int b = 0; b < 4; ++b) {
        const float barStart = b * bar;
        const int root = t.chords[size_t(b)];
        // Bass: the chord's root two octaves down on each beat, cut to 0.9 of the beat so that
        // repeated notes stay apart.
        for (int k = 0; k < 4; ++k)
            AddTone(out, {.startSeconds = barStart + k * beat,
                          .seconds = beat * 0.9f,
                          .frequency = Hz(float(Degree(t, root, -2))),
                          .wave = Wave::Triangle,
                          .amplitude = 0.35f,
                          .decay = 2.5f});
        // Taking every second degree stacks a triad that stays within the scale. Classic's chord 3
        // uses degrees 3, 5 and 7, which an octave down are notes 48, 52 and 55. The slow attack
        // lets the chord swell under the melody.
        for (int n : {0, 2, 4})
            AddTone(out, {.startSeconds = barStart,
                          .seconds = bar,
                          .frequency = Hz(float(Degree(t, root + n, -1))),
                          .wave = Wave::Sine,
                          .amplitude = 0.08f,
                          .attack = 0.2f});
        for (int e = 0; e < 8; ++e) {
            const int step = t.melody[size_t(e)];
            if (step < 0) continue;
            // Each bar lifts the melody onto its chord so the four bars differ.
            AddTone(out, {.startSeconds = barStart + e * beat / 2,
                          .seconds = beat / 2 * 0.95f,
                          .frequency = Hz(float(Degree(t, step + root))),
                          .wave = t.lead,
                          .amplitude = 0.16f,
                          .decay = t.leadDecay,
                          .vibrato = t.vibrato});
        }
        // A drum on the first and third beats: a fast fall from 110 to 40 Hz, the same in every
        // theme whatever its key.
        for (int k = 0; k < 4; k += 2)
            AddTone(out, {.startSeconds = barStart + k * beat,
                          .seconds = 0.18f,
                          .frequency = 110,
                          .endFrequency = 40,
                          .amplitude = 0.4f,
                          .decay = 14});
        for (int e = 0; e < 8; ++e) {
            // Leaves four hats a bar either way: eighths 1, 3, 5 and 7 between the beats, or 0, 2,
            // 4 and 6 on them.
            if (t.offbeatHats ? e % 2 == 0 : e % 2 == 1) continue;
            AddBurst(out,
                     {.startSeconds = barStart + e * beat / 2,
                      .seconds = 0.05f,
                      .amplitude = 0.12f,
                      .decay = 70,
                      .smoothing = 0.0f},
                     noise);
        }
    }
    out.resize(size_t(4 * bar * RATE));
    // Comes after the resize, so only samples that stay in the loop set the level. Themes peak at
    // 0.7 and effects at 0.8.
    Normalize(out, 0.7f);
    return out;
}

// --- effects ----------------------------------------------------------------------------------------

void Arpeggio(Samples& out, std::initializer_list<int> notes, float step, Wave wave, float amplitude,
              float decay) {
    // Each note sounds for 2.5 steps, so neighbours overlap. Five notes at a step of 0.06 s start
    // up to 0.24 s and end at 0.39 s.
    float at = 0;
    for (int n : notes) {
        AddTone(out, {.startSeconds = at,
                      .seconds = step * 2.5f,
                      .frequency = Hz(float(n)),
                      .wave = wave,
                      .amplitude = amplitude,
                      .decay = decay});
        at += step;
    }
}

// The amplitudes in a recipe only balance its layers, since the final Normalize sets the overall
// level. Rim, Combo, Score and the default take a pitch from the name's hash; recipes with bursts
// get their own noise from it; the remaining ones, such as Beep or Star, sound alike for every
// name.
Samples MakeEffect(SoundRecipe recipe, std::string_view name) {
    const uint32_t h = Hash(name);
    Noise noise(h);
    Samples s;
    switch (recipe) {
    case SoundRecipe::Whistle:
        AddTone(s, {.seconds = 0.7f, .frequency = 2300, .amplitude = 0.5f, .attack = 0.02f, .vibrato = 0.6f});
        AddBurst(s, {.seconds = 0.7f, .amplitude = 0.05f, .decay = 1, .smoothing = 0.2f}, noise);
        break;
    case SoundRecipe::Tick:
        // The round's ticking covers its last ten seconds: one tick a second, like a clock.
        for (int i = 0; i < 10; ++i)
            AddBurst(s,
                     {.startSeconds = float(i),
                      .seconds = 0.03f,
                      .amplitude = 0.6f,
                      .decay = 150,
                      .smoothing = 0.1f,
                      .resonance = i % 2 ? 2400.0f : 3000.0f},
                     noise);
        // The last tick ends at 9.03 s; the padding brings the clip to a full ten seconds.
        s.resize(size_t(10 * RATE), 0.0f);
        break;
    case SoundRecipe::Ding:
        // The partials are not whole multiples of 1320 Hz (about 3643 and 7128 Hz), which makes
        // the tone ring like metal. Higher ones are quieter.
        for (float partial : {1.0f, 2.76f, 5.4f})
            AddTone(s,
                    {.seconds = 1.6f, .frequency = 1320 * partial, .amplitude = 0.4f / partial, .decay = 3});
        break;
    case SoundRecipe::Beep:
        AddTone(s, {.seconds = 0.18f, .frequency = 880, .wave = Wave::Square, .amplitude = 0.35f});
        break;
    case SoundRecipe::FinalBeep:
        AddTone(s,
                {.seconds = 0.6f, .frequency = 1760, .wave = Wave::Square, .amplitude = 0.35f, .decay = 2});
        break;
    case SoundRecipe::Click:
        AddBurst(s,
                 {.seconds = 0.025f, .amplitude = 0.5f, .decay = 200, .smoothing = 0.3f, .resonance = 1800},
                 noise);
        break;
    case SoundRecipe::Catch:
        AddTone(s, {.seconds = 0.12f, .frequency = 180, .endFrequency = 90, .amplitude = 0.6f, .decay = 30});
        AddBurst(s, {.seconds = 0.08f, .amplitude = 0.3f, .decay = 60, .smoothing = 0.8f}, noise);
        break;
    case SoundRecipe::Floor:
        AddTone(s, {.seconds = 0.25f, .frequency = 120, .endFrequency = 60, .amplitude = 0.8f, .decay = 18});
        AddBurst(s, {.seconds = 0.1f, .amplitude = 0.4f, .decay = 50, .smoothing = 0.9f}, noise);
        break;
    case SoundRecipe::Backboard:
        AddBurst(s, {.seconds = 0.2f, .amplitude = 0.7f, .decay = 25, .smoothing = 0.6f, .resonance = 320},
                 noise);
        break;
    case SoundRecipe::Rim:
        // The base lies between 600 and 799 Hz depending on the name, so differently named rim
        // clips can ring differently.
        for (float partial : {1.0f, 2.4f, 3.9f})
            AddTone(s, {.seconds = 0.5f,
                        .frequency = (600 + float(h % 200)) * partial,
                        .amplitude = 0.3f / partial,
                        .decay = 8});
        AddBurst(s, {.seconds = 0.05f, .amplitude = 0.3f, .decay = 80, .smoothing = 0.2f}, noise);
        break;
    case SoundRecipe::Mast:
        for (float partial : {1.0f, 2.9f})
            AddTone(s,
                    {.seconds = 0.7f, .frequency = 210 * partial, .amplitude = 0.35f / partial, .decay = 6});
        break;
    case SoundRecipe::Combo: {
        // Each kind of ball gets its own key and timbre from its name.
        const int base = 67 + int(h % 7);
        const Wave wave = std::array<Wave, 4>{Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}[h % 4];
        // A major chord climbing over an octave: base 67 gives 67, 71, 74, 79 and 83.
        Arpeggio(s, {base, base + 4, base + 7, base + 12, base + 16}, 0.06f, wave, 0.3f, 6);
        AddBurst(s, {.seconds = 0.4f, .amplitude = 0.08f, .decay = 6, .smoothing = 0.1f}, noise);
        break;
    }
    case SoundRecipe::Score:
        AddBurst(s, {.seconds = 0.25f, .amplitude = 0.3f, .decay = 12, .smoothing = 0.05f}, noise);
        // Two notes a fifth apart, both raised by 0 to 2 semitones according to the name; a
        // remainder of 2 gives 78 and 85.
        Arpeggio(s, {76 + int(h % 3), 83 + int(h % 3)}, 0.09f, Wave::Sine, 0.35f, 5);
        break;
    case SoundRecipe::Bonus:
        Arpeggio(s, {84, 88, 91, 96, 91, 96}, 0.05f, Wave::Triangle, 0.25f, 8);
        break;
    case SoundRecipe::Star:
        AddTone(s, {.seconds = 0.5f, .frequency = 1568, .amplitude = 0.35f, .decay = 7});
        AddTone(s, {.seconds = 0.5f, .frequency = 2349, .amplitude = 0.15f, .decay = 9});
        break;
    case SoundRecipe::Counter:
        // Ten blips climbing from 1200 to 1560 Hz, with 0.02 s of silence between them.
        for (int i = 0; i < 10; ++i)
            AddTone(s, {.startSeconds = i * 0.05f,
                        .seconds = 0.03f,
                        .frequency = 1200 + 40.0f * i,
                        .wave = Wave::Square,
                        .amplitude = 0.15f});
        break;
    case SoundRecipe::TryAgain:
        Arpeggio(s, {67, 64, 60, 55}, 0.16f, Wave::Triangle, 0.3f, 4);
        break;
    case SoundRecipe::Whoosh:
        AddBurst(s, {.seconds = 0.5f, .amplitude = 0.4f, .decay = 4, .smoothing = 0.85f}, noise);
        break;
    case SoundRecipe::Pumpkin:
        AddTone(s, {.seconds = 0.9f,
                    .frequency = 220,
                    .endFrequency = 110,
                    .wave = Wave::Saw,
                    .amplitude = 0.25f,
                    .decay = 2,
                    .vibrato = 1.5f});
        break;
    case SoundRecipe::Fanfare:
        Arpeggio(s, {72, 76, 79, 84, 79, 84}, 0.12f, Wave::Square, 0.25f, 3);
        break;
    default: {
        // Unrecognised names still differ a little: a short chirp from 500 to 1199 Hz that rises
        // by a factor of 1.3.
        const float pitch = 500 + float(h % 700);
        AddTone(s, {.seconds = 0.12f,
                    .frequency = pitch,
                    .endFrequency = pitch * 1.3f,
                    .amplitude = 0.3f,
                    .decay = 20});
        break;
    }
    }
    Normalize(s, 0.8f);
    return s;
}

// True when any word occurs anywhere in the text. The caller lowers the text first, so the words
// must be lower case too. Short words match inside longer ones: "ice" is also found in "voice".
bool Has(const std::string& lower, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

} // namespace

// The first matching rule wins, so the order of the tests is part of the result and narrower words
// must come before broader ones. "HighScore" becomes a Fanfare because that rule stands above the
// one for "score", and "MenuClick" a Click because "menu" is tried near the end.
SoundRecipe RecipeForClip(std::string_view name) {
    std::string n(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Season names count only together with one of these words: "WinterMusic" gives the winter
    // theme, "WinterScore" goes on to the effect rules. Music that matches no theme falls back to
    // the menu's.
    if (Has(n, {"music", "theme", "track", "soundtrack"})) {
        if (Has(n, {"forest"})) return SoundRecipe::ForestTheme;
        if (Has(n, {"winter"})) return SoundRecipe::WinterTheme;
        if (Has(n, {"halloween"})) return SoundRecipe::HalloweenTheme;
        if (Has(n, {"beach"})) return SoundRecipe::BeachTheme;
        if (Has(n, {"classic", "gameplay"})) return SoundRecipe::ClassicTheme;
        return SoundRecipe::MenuMusic;
    }
    if (Has(n, {"bonus", "appear"})) return SoundRecipe::Bonus;
    if (Has(n, {"combo"})) return Has(n, {"air"}) ? SoundRecipe::Whoosh : SoundRecipe::Combo;
    if (Has(n, {"whistle"})) return SoundRecipe::Whistle;
    if (Has(n, {"tick"})) return SoundRecipe::Tick;
    if (Has(n, {"ding", "qrfound"})) return SoundRecipe::Ding;
    if (Has(n, {"joined"})) return SoundRecipe::Star;
    // Stands above the beep rule so that "FinalBeep" gets the long closing tone.
    if (Has(n, {"final", "tipoff", "tip-off", "tip_off"})) return SoundRecipe::FinalBeep;
    if (Has(n, {"beep", "countdown"})) return SoundRecipe::Beep;
    if (Has(n, {"click", "button"})) return SoundRecipe::Click;
    if (Has(n, {"catch"})) return SoundRecipe::Catch;
    if (Has(n, {"backboard", "board"})) return SoundRecipe::Backboard;
    if (Has(n, {"floor", "bounce"})) return SoundRecipe::Floor;
    if (Has(n, {"rim"})) return SoundRecipe::Rim;
    if (Has(n, {"mast", "pole"})) return SoundRecipe::Mast;
    if (Has(n, {"pumpkin", "pumkin"})) return SoundRecipe::Pumpkin;
    if (Has(n, {"highscore", "high_score", "celebrat", "fanfare", "success"})) return SoundRecipe::Fanfare;
    // "startup" contains "star", so it is excluded here and reaches the Whoosh rule below.
    if (Has(n, {"star"}) && !Has(n, {"startup", "start_up"})) return SoundRecipe::Star;
    if (Has(n, {"counter"})) return SoundRecipe::Counter;
    if (Has(n, {"tryagain", "try_again", "fail"})) return SoundRecipe::TryAgain;
    if (Has(n, {"startup", "start_up", "inair", "in_air", "whoosh"})) return SoundRecipe::Whoosh;
    // Ball names are tried after the words for events, so "IceCombo" and plain "Ice" both give a
    // Combo, while "IceRim" stays a Rim.
    if (Has(n, {"classic", "creamy", "icy", "ice", "poison", "toxic", "mighty", "fury"}))
        return SoundRecipe::Combo;
    if (Has(n, {"score", "basket", "swish"})) return SoundRecipe::Score;
    if (Has(n, {"menu"})) return SoundRecipe::MenuMusic;
    return SoundRecipe::Blip;
}

// A new theme recipe has to be listed both here and in ThemeFor: left out here it plays as the
// default blip, left out there it plays the menu theme. For themes the name's hash changes only
// the noise of the hats.
Samples Synthesize(SoundRecipe recipe, std::string_view name) {
    switch (recipe) {
    case SoundRecipe::MenuMusic:
    case SoundRecipe::ClassicTheme:
    case SoundRecipe::ForestTheme:
    case SoundRecipe::WinterTheme:
    case SoundRecipe::HalloweenTheme:
    case SoundRecipe::BeachTheme:
        return MakeTheme(ThemeFor(recipe), Hash(name));
    default:
        return MakeEffect(recipe, name);
    }
}

// The first request for a name pays for the synthesis; later ones share the same read-only
// samples. Only the name counts, so two clips with equal names get one sound.
std::shared_ptr<const Samples> ClipSynth::SamplesFor(const engine::AudioClip& clip) {
    auto it = cache_.find(clip.name);
    if (it != cache_.end()) return it->second;
    auto samples = std::make_shared<const Samples>(Synthesize(RecipeForClip(clip.name), clip.name));
    cache_.emplace(clip.name, samples);
    return samples;
}

} // namespace dribbix::play
