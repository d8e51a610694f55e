/*
 * Checks the mixer by the samples it renders, with no sound device involved. A scene steps an
 * engine holding one audio source, Sync carries the state of that source into the mixer's voices,
 * and Mix renders them and moves them on in time. A change to the source is therefore heard only
 * after a following Frame. The last test leaves the mixer out and checks which recipe a clip name
 * picks and what samples that recipe gives.
 */
#include "apps/play/SoundMixer.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

#include <cmath>
#include <gtest/gtest.h>

namespace dribbix::play {
namespace {

// Loudness of the next seconds of the mix (root mean square of one channel).
float Loudness(SoundMixer& mixer, float seconds) {
    // Measuring uses up the sound: each call renders the next stretch, so tests also call this
    // just to skip ahead. The span must cover at least one frame, because the sum is divided by
    // the frame count. Samples come in pairs, one for each channel, hence twice the frames in the
    // buffer and the even indices in the sum.
    const size_t frames = size_t(seconds * ClipSynth::SAMPLE_RATE);
    std::vector<float> out(2 * frames, 0.0f);
    mixer.Mix(out.data(), frames);
    double sum = 0;
    for (size_t i = 0; i < frames; ++i)
        sum += double(out[2 * i]) * out[2 * i];
    return float(std::sqrt(sum / double(frames)));
}

// An engine with one looping music source and a mixer that has already synced once while nothing
// played. The synth is declared before the mixer because the mixer is constructed from it. The
// engine owns the source, so the music pointer dangles once its object is destroyed.
struct MixerScene {
    engine::Engine engine;
    ClipSynth synth;
    SoundMixer mixer{synth};
    engine::AudioSource* music = nullptr;

    MixerScene() {
        music = &engine.CreateObject("Music").AddComponent<engine::AudioSource>();
        music->clip = engine::MakeClip("menu_music", 0, true);
        music->loop = true;
        engine.Step(1.0f / 60);
        mixer.Sync(engine);
    }
    // The engine steps first so that the sync sees the state this frame ended with.
    void Frame() {
        engine.Step(1.0f / 60);
        mixer.Sync(engine);
    }
};

TEST(SoundMixer, MusicFollowsTheSourceVolume) {
    // Two runs of the same music, one at a quarter of the volume, then both faded out.
    MixerScene loud, quiet;
    quiet.music->SetVolume(0.25f);
    for (MixerScene* s : {&loud, &quiet}) {
        s->music->Play();
        s->Frame();
    }
    // Dividing by the full loudness cancels the level of the music itself and leaves the volume
    // alone, accepted from 0.22 to 0.28. The lower bound on the full loudness keeps that division
    // meaningful.
    const float full = Loudness(loud.mixer, 1.0f);
    EXPECT_GT(full, 0.02f);
    EXPECT_NEAR(Loudness(quiet.mixer, 1.0f) / full, 0.25f, 0.03f);
}

TEST(SoundMixer, FadesAreHeardFrameByFrame) {
    // The same music twice: one stays at full volume, the other fades out over twenty frames. Within a
    // frame the gain glides from the last volume to the new one, so no step is heard.
    MixerScene steady, fading;
    for (MixerScene* s : {&steady, &fading}) {
        s->music->Play();
        s->Frame();
        // Skips the first tenth of a second in both mixes, which keeps them at the same place in
        // the music.
        Loudness(s->mixer, 0.1f);
    }
    float volume = 1;
    for (int frame = 1; frame <= 20; ++frame) {
        SCOPED_TRACE(frame);
        const float next = 1.0f - float(frame) / 20;
        fading.music->SetVolume(next);
        steady.Frame();
        fading.Frame();
        // Both mixers render the same sixtieth of a second, so the ratio of the two is the gain of
        // the fade.
        const float reference = Loudness(steady.mixer, 1.0f / 60);
        const float faded = Loudness(fading.mixer, 1.0f / 60);
        // In a nearly silent passage the ratio would say nothing about the gain, so such a frame
        // is passed over.
        if (reference > 0.01f) {
            // A gain gliding evenly averages the midpoint of its two ends: frame 1 goes from 1 to
            // 0.95 and expects about 0.975, frame 20 goes from 0.05 to 0 and expects about 0.025.
            EXPECT_NEAR(faded / reference, (volume + next) / 2, 0.05f);
        }
        volume = next;
    }
    EXPECT_LT(Loudness(fading.mixer, 0.5f), 1e-6f);
}

TEST(SoundMixer, StoppedInactiveAndDestroyedSourcesFallSilent) {
    struct Case {
        const char* what;
        std::function<void(MixerScene&)> silence;
    };
    const Case cases[] = {
        {"stopped", [](MixerScene& s) { s.music->Stop(); }},
        {"object switched off", [](MixerScene& s) { s.music->gameObject().SetActive(false); }},
        {"destroyed", [](MixerScene& s) { s.engine.DestroyNow(&s.music->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixerScene s;
        s.music->Play();
        s.Frame();
        EXPECT_EQ(s.mixer.voiceCount(), 1u);
        // After the destroying case the music pointer is no longer valid, so from here on only the
        // engine and the mixer are used.
        c.silence(s);
        s.Frame();
        EXPECT_EQ(s.mixer.voiceCount(), 0u);
        EXPECT_LT(Loudness(s.mixer, 0.2f), 1e-6f);
    }
}

TEST(SoundMixer, OneShotsPlayOnceAtTheirVolume) {
    MixerScene s;
    s.music->SetVolume(0.5f);
    auto ding = engine::MakeClip("timer_ding", 1.6f);
    s.music->PlayOneShot(ding, 1.0f);
    s.music->PlayOneShot(ding, 1.0f);
    s.Frame();
    // Two shots of the same clip in one frame stay two voices instead of merging or replacing each
    // other.
    EXPECT_EQ(s.mixer.voiceCount(), 2u);
    EXPECT_GT(Loudness(s.mixer, 0.5f), 0.01f);
    Loudness(s.mixer, 2.0f); // past the end of the clip
    // No Frame came in between: Mix itself drops a voice that has run out, here after 2.5 seconds
    // of a 1.6 second clip.
    EXPECT_EQ(s.mixer.voiceCount(), 0u);
    // Nothing new was played: a later sync starts nothing again.
    s.Frame();
    EXPECT_EQ(s.mixer.voiceCount(), 0u);
}

TEST(SoundMixer, ReplayStartsTheClipAgain) {
    MixerScene s;
    s.music->clip = engine::MakeClip("whistle", 0.7f);
    s.music->loop = false;
    s.music->Play();
    s.Frame();
    // The mix runs 1 second past a 0.7 second clip while the engine has stepped only once since
    // Play, so the mixer must take the second Play as a fresh start.
    Loudness(s.mixer, 1.0f); // played to its end
    EXPECT_LT(Loudness(s.mixer, 0.1f), 1e-6f);
    s.music->Play();
    s.Frame();
    EXPECT_GT(Loudness(s.mixer, 0.3f), 0.01f);
}

TEST(ClipSynth, NamesPickTheirSoundAndEverySoundIsSound) {
    struct Case {
        const char* name;
        SoundRecipe recipe;
    };
    // Many names contain several telling words, and the table fixes which one wins:
    // "classic_combo_score" is a combo and not the classic theme, while "icy_combo_air" is a
    // whoosh and "bonus_combo" a bonus.
    const Case cases[] = {
        {"MenuMusic", SoundRecipe::MenuMusic},
        {"classic_music", SoundRecipe::ClassicTheme},
        {"ForestMusic", SoundRecipe::ForestTheme},
        {"winter_theme", SoundRecipe::WinterTheme},
        {"HalloweenMusic", SoundRecipe::HalloweenTheme},
        {"beach_music", SoundRecipe::BeachTheme},
        {"classic_combo_score", SoundRecipe::Combo},
        {"fury_combo_start", SoundRecipe::Combo},
        {"icy_combo_air", SoundRecipe::Whoosh},
        {"timer_tick_10sec", SoundRecipe::Tick},
        {"timer_ding", SoundRecipe::Ding},
        {"whistle", SoundRecipe::Whistle},
        {"countdown_beep", SoundRecipe::Beep},
        {"countdown_final", SoundRecipe::FinalBeep},
        {"ClickSound", SoundRecipe::Click},
        {"ball_catch_1", SoundRecipe::Catch},
        {"ball_floor", SoundRecipe::Floor},
        {"ball_backboard", SoundRecipe::Backboard},
        {"ball_rim_2", SoundRecipe::Rim},
        {"ball_mast", SoundRecipe::Mast},
        {"score_swish_1", SoundRecipe::Score},
        {"bonus_combo", SoundRecipe::Bonus},
        {"hoop_appear", SoundRecipe::Bonus},
        {"star_counter", SoundRecipe::Star},
        {"score_counter", SoundRecipe::Counter},
        {"try_again", SoundRecipe::TryAgain},
        {"pumpkin_laugh", SoundRecipe::Pumpkin},
        {"high_score", SoundRecipe::Fanfare},
        {"qrFoundSound", SoundRecipe::Ding},
        {"joinedSound", SoundRecipe::Star},
        {"something else", SoundRecipe::Blip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecipeForClip(c.name), c.recipe);
        const Samples s = Synthesize(c.recipe, c.name);
        ASSERT_GT(s.size(), size_t(ClipSynth::SAMPLE_RATE / 100));
        float peak = 0;
        for (float v : s) {
            // A NaN has to be caught here, because std::max would keep the old peak and hide it.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
    }
    // Music loops for several seconds; the ticking covers the last ten seconds of a round.
    EXPECT_GT(Synthesize(SoundRecipe::ClassicTheme, "classic_music").size(),
              size_t(4 * ClipSynth::SAMPLE_RATE));
    EXPECT_EQ(Synthesize(SoundRecipe::Tick, "tick").size(), size_t(10 * ClipSynth::SAMPLE_RATE));
}

} // namespace
} // namespace dribbix::play
