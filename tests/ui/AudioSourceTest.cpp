/*
 * Checks how an AudioSource keeps its volume, its playing state and its record of one-shot sounds.
 * The tests build a source on an object in their own Engine, drive it by calls or simulated time,
 * and read its state back. Refused calls are also checked through the log, with the capture opened
 * just before them.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

TEST(AudioSource, VolumeIsKeptWithinZeroAndOne) {
    struct Case {
        float set, expected;
    };
    const Case cases[] = {
        {0.3f, 0.3f},
        {1.0f, 1.0f},
        {1.7f, 1.0f},
        {-0.2f, 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.4f}, // refused: stays at the previous value
    };
    Engine e;
    auto& source = e.CreateObject("music").AddComponent<AudioSource>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // Each case starts from 0.4, so the NaN case shows that the old value was kept and not the
        // 0 left by the case before it.
        source.SetVolume(0.4f);
        source.SetVolume(c.set);
        EXPECT_FLOAT_EQ(source.volume(), c.expected);
    }
}

TEST(AudioSource, PlaysUntilTheClipEndsUnlessLooping) {
    struct Case {
        const char* name;
        bool sourceLoops;
        float clipLength;
        bool playingAfterTwoSeconds;
    };
    // Two simulated seconds outlast the one second clip. A length of 0 stands for unknown, and
    // such a clip must not be taken as already finished.
    const Case cases[] = {
        {"one second clip", false, 1.0f, false},
        {"looping source", true, 1.0f, true},
        {"clip of unknown length", false, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto& source = e.CreateObject("music").AddComponent<AudioSource>();
        source.clip = MakeClip("track", c.clipLength);
        source.loop = c.sourceLoops;
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        e.Run(2.0);
        EXPECT_EQ(source.isPlaying(), c.playingAfterTwoSeconds);
    }
}

TEST(AudioSource, StopsWhenItsObjectIsDeactivatedAndRefusesToPlayThen) {
    Engine e;
    auto& source = e.CreateObject("music").AddComponent<AudioSource>();
    // With a length of 0 the clip does not end by itself, so only the deactivation can explain the
    // stop.
    source.clip = MakeClip("track", 0);
    source.Play();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    LogCapture log;
    source.Play();
    source.PlayOneShot(MakeClip("click"));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
    // One message comes from Play and one from PlayOneShot.
    EXPECT_EQ(log.Count("while it is inactive"), 2);
}

TEST(AudioSource, PlayOnAwakeStartsWhenEnabled) {
    Engine e;
    AudioSource* source = nullptr;
    // The clip and the flag are set inside the Build callback and Play is not called, so the flag
    // alone must start the source.
    e.Build([&] {
        source = &e.CreateObject("music").AddComponent<AudioSource>();
        source->clip = MakeClip("track", 0);
        source->playOnAwake = true;
    });
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSource, OneShotsPlayOverTheClipAndKeepARecentHistory) {
    Engine e;
    auto& source = e.CreateObject("ui").AddComponent<AudioSource>();
    source.clip = MakeClip("track", 0);
    source.Play();
    source.SetVolume(0.5f);
    const ClipRef click = MakeClip("click", 0.1f);
    source.PlayOneShot(click, 0.5f);
    EXPECT_TRUE(source.isPlaying());
    ASSERT_EQ(source.oneShots().size(), 1u);
    EXPECT_EQ(source.oneShots()[0].clip, click);
    // The recorded volume is the source's times the call's: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(source.oneShots()[0].volume, 0.25f);

    LogCapture log;
    source.PlayOneShot(nullptr);
    EXPECT_EQ(log.Count("no clip"), 1);
    for (size_t i = 0; i < AudioSource::MAX_RECENT_ONE_SHOTS + 10; ++i)
        source.PlayOneShot(click);
    EXPECT_EQ(source.oneShots().size(), AudioSource::MAX_RECENT_ONE_SHOTS);
    // The history is capped, but the count goes on: 1 first click plus MAX_RECENT_ONE_SHOTS + 10
    // from the loop. The null clip is not counted.
    EXPECT_EQ(source.oneShotCount(), int64_t(AudioSource::MAX_RECENT_ONE_SHOTS + 11));
}
