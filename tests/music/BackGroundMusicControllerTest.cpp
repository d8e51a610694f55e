#include "game/ui/BackGroundMusicController.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;
using game::BackGroundMusicController;

namespace {

constexpr float FRAME = 1.0f / 16.0f;

// Scenes in the game's build order; the menu carries the music object, as the real menu does.
class MenuMusicTest : public ::testing::Test {
protected:
    MenuMusicTest() {
        e.fixedFrameTime = FRAME;
        e.RegisterScene("Intro", [](Engine&) {});
        e.RegisterScene("Menu", [](Engine& engine) {
            auto& object = engine.CreateObject("BackgroundMusic");
            auto& source = object.AddComponent<AudioSource>();
            source.clip = MakeClip("menu", 0, true);
            source.SetVolume(0);
            object.AddComponent<BackGroundMusicController>();
        });
        e.RegisterScene("LEVEL_CLASSIC", [](Engine&) {});
        e.RegisterScene("Lobby", [](Engine&) {});
        e.RegisterScene("Leaderboard", [](Engine&) {});
        e.LoadSceneNow("Intro");
        e.Step(FRAME);
    }
    /// Loads the scene at the end of a frame, as a scene change in play does.
    void Load(const char* scene) {
        e.LoadScene(scene);
        e.Step(FRAME);
    }
    AudioSource* MusicSource() const {
        auto all = e.FindObjectsOfType<BackGroundMusicController>();
        return all.size() == 1 ? all[0]->audioSource.get() : nullptr;
    }
    Engine e;
};

} // namespace

TEST_F(MenuMusicTest, FadesInOnTheMenuAndOutOnThePlaySceneAndLobby) {
    Load("Menu");
    AudioSource* source = MusicSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    e.Run(3);
    EXPECT_FLOAT_EQ(source->volume(), 1);

    struct Case {
        const char* scene;
        bool playingAfterFiveSeconds;
        float volumeAfterOneSecond;
    };
    const Case cases[] = {
        {"LEVEL_CLASSIC", false, 0.75f},
        {"Menu", true, 1.0f / 3}, // from silence over 3 s
        {"Lobby", false, 0.75f},
        {"Leaderboard", false, 0.0f}, // nothing more: the music stays where the lobby left it
        {"Menu", true, 1.0f / 3},
        {"Intro", true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        e.Run(5);
        Load(c.scene);
        e.Run(1 - FRAME);
        ASSERT_EQ(MusicSource(), source); // the first object lives on
        EXPECT_NEAR(source->volume(), c.volumeAfterOneSecond, 1e-4f);
        e.Run(4);
        EXPECT_EQ(source->isPlaying(), c.playingAfterFiveSeconds);
    }
}

TEST_F(MenuMusicTest, ASecondMenuMusicObjectDestroysItselfAndTheFirstPlaysOn) {
    Load("Menu");
    AudioSource* source = MusicSource();
    e.Run(4);
    const double startedAt = source->playStartTime();
    Load("Menu");
    e.Step(FRAME); // the copy goes at the end of its first frame
    EXPECT_EQ(e.FindObjectsOfType<BackGroundMusicController>(true).size(), 1u);
    EXPECT_EQ(MusicSource(), source);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playStartTime(), startedAt);
    EXPECT_FLOAT_EQ(source->volume(), 1);
}

TEST_F(MenuMusicTest, LeavingMidFadeStopsTheFade) {
    Load("Menu");
    AudioSource* source = MusicSource();
    e.Run(1);
    Load("Leaderboard");
    const float volume = source->volume();
    e.Run(5);
    EXPECT_FLOAT_EQ(source->volume(), volume);
    EXPECT_LT(volume, 1);
}
