// Free Style driven by frames: every basket adds points and XP, a miss wipes the run, the best run is
// stored and submitted, and the celebration plays once per scene.
#include "tests/modes/RoundFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/services/LeaderboardIds.h"

namespace modes_test {
namespace {

class FreeStyleTest : public RoundFixture {
protected:
    std::string Text(const char* name) const { return engine.Find(name)->GetComponent<engine::Text>()->text; }
    int Fired(const char* object, const char* trigger) const {
        return engine.Find(object)->GetComponent<engine::Animator>()->Count(trigger);
    }
    int Submitted(const std::string& board) const {
        int n = 0;
        for (const auto& r : leaderboard.reports)
            n += r.first == board ? 1 : 0;
        return n;
    }
    const std::string highScoreBoard = game::LeaderboardIds::leaderboard_highscore_android;
    const std::string xpBoard = game::LeaderboardIds::leaderboard_xp_android;
};

TEST_F(FreeStyleTest, FirstBestOfTheSceneIsCelebratedOnceLaterOnesAreStoredSilently) {
    // A fresh install has no high score stored.
    ASSERT_FALSE(engine::PlayerPrefs::HasKey(H::FREE_STYLE_HIGH_SCORE));
    auto& round = StartFreeStyle();
    EXPECT_EQ(Text("ScoreText"), "0");
    EXPECT_EQ(Text("HighScoreText"), "0");

    struct Step {
        float multiplier; ///< 0: a miss
        int score, highScore, celebrations, highScoreReports;
    };
    const Step steps[] = {
        {2.5f, 25, 25, 1, 1}, // first basket: stored, celebrated
        {1.2f, 37, 37, 1, 2}, // raised again: stored and submitted, not celebrated
        {0, 0, 37, 1, 2},     // a miss wipes the run, the best stays
        {3.0f, 30, 37, 1, 2}, // below the best: nothing stored
        {1.0f, 40, 40, 1, 3}, // a new best later in the scene: silent
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        if (s.multiplier > 0)
            round.IncrementScore(s.multiplier);
        else
            round.ZeroScore();
        EXPECT_EQ(round.GetScore(), s.score);
        EXPECT_EQ(Text("ScoreText"), std::to_string(s.score));
        EXPECT_EQ(Text("HighScoreText"), std::to_string(s.highScore));
        EXPECT_EQ(StoredInt(H::FREE_STYLE_HIGH_SCORE), s.highScore);
        EXPECT_EQ(Fired("HighScoreCelebration", "play"), s.celebrations);
        EXPECT_EQ(Submitted(highScoreBoard), s.highScoreReports);
    }
    EXPECT_TRUE(engine.Find("HighScoreCelebration")->GetComponent<engine::AudioSource>()->isPlaying());
    // The note of the new record hides itself once it has been seen.
    engine.Run(2.1);
    EXPECT_FALSE(Shown("HighScoreCelebration"));
    // XP grew with every basket, whether or not the run was wiped later.
    EXPECT_EQ(StoredInt(H::XP), 25 + 12 + 30 + 10);
    EXPECT_EQ(Submitted(xpBoard), 4);
}

TEST_F(FreeStyleTest, MissAtZeroPlaysNoAnimation) {
    auto& round = StartFreeStyle();
    round.ZeroScore();
    EXPECT_EQ(Fired("ScoreText", "zeroscore"), 0);
    round.IncrementScore(1.0f);
    EXPECT_EQ(Fired("ScoreText", "makescore"), 1);
    round.ZeroScore();
    EXPECT_EQ(Fired("ScoreText", "zeroscore"), 1);
    EXPECT_EQ(Text("ScoreText"), "0");
}

TEST_F(FreeStyleTest, StoredBestIsShownAndTheOneTimePanelsOpenOnce) {
    StoreInt(H::FREE_STYLE_HIGH_SCORE, 120);
    StoreInt(H::FREE_STYLE_INTRO_SHOWN, 0);
    StoreInt(H::WIND_INFO_SHOWN, 0);
    StartFreeStyle(/*windForce*/ 1.5f);
    EXPECT_EQ(Text("HighScoreText"), "120");
    EXPECT_TRUE(Shown("FreeStyleIntroPanel"));
    EXPECT_TRUE(Shown("FreeStyleWindInfoPanel"));
    EXPECT_EQ(StoredInt(H::FREE_STYLE_INTRO_SHOWN), 1);
    EXPECT_EQ(StoredInt(H::WIND_INFO_SHOWN), 1);
    // The wind information opened last and lies on top: a player closes it first.
    EXPECT_FALSE(test_support::TapNamed(engine, "OkButton", "FreeStyleIntroPanel"));
    ASSERT_TRUE(test_support::TapNamed(engine, "OkButton", "FreeStyleWindInfoPanel"));
    ASSERT_TRUE(test_support::TapNamed(engine, "OkButton", "FreeStyleIntroPanel"));
    EXPECT_FALSE(Shown("FreeStyleIntroPanel"));
}

} // namespace
} // namespace modes_test
