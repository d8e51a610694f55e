/*
 * Runs the background music controller inside a small Engine and checks which theme a level
 * selects and how the volume moves as tracks start, turn up, turn down and stop. Each test puts a
 * level name into the static GameStateTracker, calls the controller, advances game time in steps
 * of FRAME and then reads the AudioSource. Volume changes run as tasks of the controller, so the
 * tests also count those tasks to see that one change takes the place of another.
 */
#include "game/ui/GamePlayBackgroundMusicController.h"

#include "engine/core/Engine.h"
#include "game/core/GameStateTracker.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace game;

using namespace engine;
using game::GamePlayBackgroundMusicController;

namespace {

// A power of two, so sums of frames are exact in floating point: half a second is precisely 8
// frames.
constexpr float FRAME = 1.0f / 16.0f;

class GamePlayMusicTest : public ::testing::Test {
protected:
    GamePlayMusicTest() {
        e.Build([&] {
            auto& object = e.CreateObject("GamePlayMusic");
            source = &object.AddComponent<AudioSource>();
            source->loop = true;
            music = &object.AddComponent<GamePlayBackgroundMusicController>();
            music->classicMusic = MakeClip("classic", 90);
            music->forestMusic = MakeClip("forest", 90);
            music->winterMusic = MakeClip("winter", 90);
            music->halloweenMusic = MakeClip("halloween", 90);
            music->beachMusic = MakeClip("beach", 90);
        });
        e.fixedFrameTime = FRAME;
        e.Step(FRAME);
    }
    // The tracker is static and outlives the fixture; without the reset the level of one test
    // would still be set in the next.
    ~GamePlayMusicTest() override { GameStateTracker::Reset(); }

    // Changes just what the controller reads next, not what plays. nullopt leaves levelData null,
    // while "" gives a level with an empty name; the theme test has a row for each.
    static void PlayLevel(std::optional<std::string> levelName) {
        GameStateTracker::levelData.reset();
        if (levelName)
            GameStateTracker::levelData = std::make_shared<LevelData>(LevelData{.levelName = *levelName});
    }
    int VolumeTasks() { return e.tasks().Count(music->id()); }

    Engine e;
    AudioSource* source = nullptr;
    GamePlayBackgroundMusicController* music = nullptr;
};

} // namespace

// The last rows show that whole names are matched, case included: LEVEL_FOREST_JUNIOR begins like
// a forest level and still gives Classic, as does level_beach.
TEST_F(GamePlayMusicTest, LevelNamesGiveTheirThemeAndAnythingElseClassic) {
    struct Case {
        std::optional<std::string> levelName;
        MusicType expected;
    };
    const Case cases[] = {
        {"LEVEL_CLASSIC", MusicType::Classic},
        {"LEVEL_CLASSIC_SENIOR", MusicType::Classic},
        {"LEVEL_CLASSIC_TORVEL", MusicType::Classic},
        {"LEVEL_FOREST", MusicType::Forest},
        {"LEVEL_FOREST_SENIOR", MusicType::Forest},
        {"LEVEL_FOREST_TORVEL", MusicType::Forest},
        {"LEVEL_WINTER", MusicType::Winter},
        {"LEVEL_WINTER_SENIOR", MusicType::Winter},
        {"LEVEL_WINTER_TORVEL", MusicType::Winter},
        {"LEVEL_HALLOWEEN", MusicType::Halloween},
        {"LEVEL_HALLOWEEN_SENIOR", MusicType::Halloween},
        {"LEVEL_HALLOWEEN_TORVEL", MusicType::Halloween},
        {"LEVEL_BEACH", MusicType::Beach},
        {"LEVEL_BEACH_SENIOR", MusicType::Beach},
        {"LEVEL_BEACH_TORVEL", MusicType::Beach},
        {"LEVEL_FOREST_JUNIOR", MusicType::Classic},
        {"level_beach", MusicType::Classic},
        {"", MusicType::Classic},
        {std::nullopt, MusicType::Classic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelName.value_or("(no level)"));
        PlayLevel(c.levelName);
        EXPECT_EQ(music->GetLevelMusicType(), c.expected);
    }
}

TEST_F(GamePlayMusicTest, CheckStartsTurnsUpOrRestartsByWhatPlays) {
    struct Case {
        const char* name;
        const char* playingLevel; // level whose track plays before the check; null for silence
        const char* checkedLevel;
        bool restarted;
        const char* expectedClip;
        float volumeAfterHalfASecond; // towards MAX_VOLUME: over 4 s from silence, over 2 s when turned up
    };
    const Case cases[] = {
        {"nothing plays", nullptr, "LEVEL_WINTER", true, "winter", 0.125f},
        {"same theme plays", "LEVEL_FOREST", "LEVEL_FOREST_TORVEL", false, "forest", 0.2f + 0.25f},
        {"another theme plays", "LEVEL_FOREST_TORVEL", "LEVEL_WINTER", true, "winter", 0.125f},
        {"unknown level after beach", "LEVEL_BEACH", "LEVEL_MOON", true, "classic", 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one source, so each has to begin from silence.
        source->Stop();
        if (c.playingLevel) {
            PlayLevel(c.playingLevel);
            music->StartGamePlayMusic();
            // Ten seconds outlast the 4 s rise, and the second after the turn-down lets that end
            // too. No earlier change should then overwrite the 0.2 set by hand, from which the
            // "same theme" row counts: 0.2 + 0.5 / 2 = 0.45.
            e.Run(10);
            music->TurnDownSmoothlyGamePlayMusic(0.25f);
            e.Run(1);
            source->SetVolume(0.2f);
        }
        // The clip alone cannot tell a restarted track from one that kept playing; the start time
        // can.
        const double startedAt = source->playStartTime();
        PlayLevel(c.checkedLevel);
        music->CheckGamePlayMusic();
        EXPECT_EQ(source->playStartTime() != startedAt, c.restarted);
        ASSERT_NE(source->clip, nullptr);
        EXPECT_EQ(source->clip->name, c.expectedClip);
        EXPECT_EQ(music->currentMusicType, music->GetLevelMusicType());
        // Seven frames are run, yet the expected volumes hold eight frames of growth (8 / 16 / 4 =
        // 0.125), so the first step counts from the check itself.
        e.Run(0.5 - FRAME);
        EXPECT_NEAR(source->volume(), c.volumeAfterHalfASecond, 1e-5f);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(VolumeTasks(), 1);
    }
}

TEST_F(GamePlayMusicTest, EachVolumeChangeReplacesTheRunningOne) {
    PlayLevel("LEVEL_HALLOWEEN");
    music->CheckGamePlayMusic();
    e.Run(1); // on the way up to MAX_VOLUME
    music->TurnDownSmoothlyGamePlayMusic(1);
    // Still one task: the turn-down has replaced the rise, where two would pull the volume both
    // ways.
    EXPECT_EQ(VolumeTasks(), 1);
    e.Run(2);
    // The turn-down ends on the step that passes MIN_VOLUME, so the volume lands slightly below it
    // instead of exactly on it.
    EXPECT_LT(source->volume(), GamePlayBackgroundMusicController::MIN_VOLUME);
    EXPECT_GT(source->volume(), GamePlayBackgroundMusicController::MIN_VOLUME - 0.1f);
    EXPECT_EQ(VolumeTasks(), 0);

    // Stopping silences the track but keeps it running, so a later check only turns it up.
    music->StopGamePlayMusic();
    e.Run(5);
    EXPECT_FLOAT_EQ(source->volume(), 0);
    EXPECT_TRUE(source->isPlaying());
    // The task of the stop is still present at volume 0, so the check below has to replace it, not
    // add a second.
    EXPECT_EQ(VolumeTasks(), 1);
    const double startedAt = source->playStartTime();
    music->CheckGamePlayMusic();
    EXPECT_EQ(VolumeTasks(), 1);
    // Longer than the 2 s a turn-up takes. One step is FRAME / 2 = 0.03125, which the tolerance of
    // 0.05 covers.
    e.Run(3);
    EXPECT_EQ(source->playStartTime(), startedAt);
    EXPECT_NEAR(source->volume(), GamePlayBackgroundMusicController::MAX_VOLUME, 0.05f);
}
