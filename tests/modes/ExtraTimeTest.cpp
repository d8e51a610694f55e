// The time-out of an Adventure round and its extra-time offer: when the video is offered, the offer's
// countdown and answers, the extra seconds, and the ways a video can end — watched, closed early, or
// never answered at all.
#include "tests/modes/RoundFixture.h"

#include "platform/desktop/ads/DesktopAdServices.h"

namespace modes_test {
namespace {

using game::AdventureGamePlayController;

// --- the decision -------------------------------------------------------------------------------------

struct DecisionCase {
    const char* name;
    int score;
    // Share of the target from which the video is offered without a draw. 0.8 of 100 gives 80, so
    // 80 and 85 pass and 50 does not; 0 lets even a score of 0 pass.
    float ratio;
    // Fails in a row before this time-out: 0 draws with sq1, 1 with sq2, 2 or more with sq3. The
    // draw matters only when the score is below the ratio.
    int sqFail;
    float sq1, sq2, sq3;
    bool extraTimeAlready;
    bool offered;
};

class ExtraTimeDecisionTest : public RoundFixture, public ::testing::WithParamInterface<DecisionCase> {};

// Target score 100. Probabilities of 0 and 1 make each draw certain.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtraTimeDecisionTest,
    ::testing::Values(DecisionCase{"close_to_finish", 85, 0.8f, 0, 0, 0, 0, false, true},
                      DecisionCase{"exactly_at_the_ratio", 80, 0.8f, 0, 0, 0, 0, false, true},
                      DecisionCase{"ratio_not_read_yet", 0, 0.0f, 0, 0, 0, 0, false, true},
                      DecisionCase{"first_fail_draws_sq1", 50, 0.8f, 0, 1, 0, 0, false, true},
                      DecisionCase{"second_fail_draws_sq2", 50, 0.8f, 1, 0, 1, 0, false, true},
                      DecisionCase{"second_fail_ignores_sq1", 50, 0.8f, 1, 1, 0, 1, false, false},
                      DecisionCase{"third_fail_draws_sq3", 50, 0.8f, 2, 0, 0, 1, false, true},
                      DecisionCase{"many_fails_draw_sq3", 50, 0.8f, 7, 1, 1, 0, false, false},
                      DecisionCase{"one_extra_time_per_round", 85, 0.8f, 2, 1, 1, 1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ExtraTimeDecisionTest, DecidesByShareOfTargetThenByFailsInARow) {
    const DecisionCase c = GetParam();
    auto& round = StartAdventure();
    round.score = c.score;
    round.sqFail = c.sqFail;
    round.playingExtraTimeRightNow = c.extraTimeAlready;
    AdventureGamePlayController::VIDEO_AD_SCORE_RATIO = c.ratio;
    AdventureGamePlayController::SQ1_VIDEO_PROBABILITY = c.sq1;
    AdventureGamePlayController::SQ2_VIDEO_PROBABILITY = c.sq2;
    AdventureGamePlayController::SQ3_VIDEO_PROBABILITY = c.sq3;
    engine::LogCapture log;
    EXPECT_EQ(round.DecideRewardedVdeo(), c.offered);
    // The message belongs to the ratio branch alone. With a score of 50 and a ratio of 0.8 an
    // offer comes from a draw, 50 >= 80 is false, and the log must stay without it.
    EXPECT_EQ(log.Contains("CLOSE TO FINISH. WILL SHOW VIDEO FOR EXTRA TIME"),
              !c.extraTimeAlready && c.score >= int(c.ratio * 100));
}

class ExtraTimeTest : public RoundFixture {
protected:
    /// The second network serves, with its video loaded before the round starts.
    void ProvideAds(platform::AdShowOutcome outcome) {
        ads.emplace(platform::ProvideDesktopAdServices(engine));
        ads->second.Initialize("game");
        ads->second.ScriptNextShow(outcome);
        game::AdSwitch = int(game::AdSwitches::SecondNetwork);
        AdventureGamePlayController::VIDEO_AD_SCORE_RATIO = 0.8f;
        engine.Run(1.5);
    }
    /// Starts the round, scores 85 of 100 and runs the clock out: the offer opens.
    AdventureGamePlayController& TimeOutCloseToFinish() {
        auto& round = StartAdventure();
        FinishCountdown();
        RunClockTo(round, 30.0f);
        // An IncrementScore of 1 is worth 10 points here, so 8.5 brings 85: past the ratio's 80,
        // short of the target of 100 that would end the round as a success.
        round.IncrementScore(8.5f);
        // The bound is just below zero, so the run does not stop on a frame whose clock stands at
        // exactly 0.
        RunClockTo(round, -0.001f);
        return round;
    }
    // ASSERT_TRUE returns only from this helper: a missed tap marks the test as failed, yet the
    // caller's next lines still run.
    void Accept() { ASSERT_TRUE(test_support::TapNamed(engine, "YesButton", "VideoPanel")); }
    /// The round ends in the fail panel delay seconds after since, without extra time.
    void ExpectFailPanelAfter(const AdventureGamePlayController& round, double since, double delay) {
        ASSERT_TRUE(engine.RunUntil([&] { return Shown("FailPanel"); }, 60 * 5));
        EXPECT_NEAR(engine.time().time - since, delay, 0.05);
        EXPECT_FALSE(round.playingExtraTimeRightNow);
        EXPECT_TRUE(player->isPaused);
        // Holds only for a round that began with no fails: this time-out is the one that is
        // counted, and counted once.
        EXPECT_EQ(round.sqFail, 1);
    }

    std::optional<platform::DesktopAdServices> ads;
};

TEST_F(ExtraTimeTest, SqThreeIsTheChanceOfAnOfferAfterTwoFails) {
    auto& round = StartAdventure();
    // A score of 50 misses the ratio's 80, so each call draws, and SQ1 and SQ2 stay at 0, so
    // offers can come only from SQ3.
    round.score = 50;
    round.sqFail = 2;
    AdventureGamePlayController::VIDEO_AD_SCORE_RATIO = 0.8f;
    AdventureGamePlayController::SQ3_VIDEO_PROBABILITY = 0.5f;
    int offered = 0;
    for (int i = 0; i < 4000; ++i)
        offered += round.DecideRewardedVdeo() ? 1 : 0;
    // The standard deviation of the share is sqrt(0.5 * 0.5 / 4000), about 0.008, so 0.04 is
    // roughly five of them and a chance failure is very rare.
    EXPECT_NEAR(offered / 4000.0, 0.5, 0.04);
}

TEST_F(ExtraTimeTest, WatchedVideoGivesFifteenSecondsOnceAndStarsCountOnThem) {
    ProvideAds(platform::AdShowOutcome::Watched);
    StoreInt(H::XP, 0);
    engine::LogCapture log;
    auto& round = TimeOutCloseToFinish();
    EXPECT_TRUE(log.Contains("Will show video. Opening video panel"));
    ASSERT_TRUE(Shown("VideoPanel"));
    EXPECT_EQ(StoredInt(H::XP), 85); // the score at the time-out

    Accept();
    EXPECT_FALSE(Shown("VideoPanel"));
    const auto* accepted = analytics.Last("EXTRA_TIME_ACCEPTED");
    ASSERT_NE(accepted, nullptr);
    // Still 0, since a time-out that leads to an offer is not yet a fail.
    EXPECT_EQ(std::get<int32_t>(accepted->parameters.at("Sequential_Fails_W")), 0);
    // Exact float equality works because the clock has not moved between the event and this line.
    EXPECT_EQ(std::get<float>(accepted->parameters.at("Time_Remaining_W")), round.timeLeft);

    ASSERT_TRUE(engine.RunUntil([&] { return round.playingExtraTimeRightNow; }, 60 * 30));
    // An exact 15, not 15 added to the slightly negative time left at the time-out.
    EXPECT_EQ(round.timeLeft, 15.0f);
    EXPECT_EQ(round.score, 85);
    EXPECT_FALSE(player->isPaused);
    EXPECT_TRUE(Shown(AdventureGamePlayController::COUNT_DOWN_TIMER_PANEL));
    FinishCountdown();

    // A success with 12 s of extra time left has three stars on a junior level.
    RunClockTo(round, 12.5f);
    // 1.5 brings 15 points, and 85 + 15 = 100 meets the target, which shows that the score
    // survived the video.
    round.IncrementScore(1.5f);
    EXPECT_EQ(round.GetStarCount(), 3);
    EXPECT_EQ(StoredInt(H::XP), 85 + 100 * 4);
    EXPECT_TRUE(Shown("SuccessPanel"));
}

TEST_F(ExtraTimeTest, SecondTimeOutOfTheRoundNeverOffersTheVideo) {
    ProvideAds(platform::AdShowOutcome::Watched);
    auto& round = TimeOutCloseToFinish();
    Accept();
    ASSERT_TRUE(engine.RunUntil([&] { return round.playingExtraTimeRightNow; }, 60 * 30));
    FinishCountdown();
    // The capture starts after the extra time began, so the message can come only from the second
    // time-out.
    engine::LogCapture log;
    RunClockTo(round, -0.001f);
    EXPECT_TRUE(log.Contains("Will not show video. Opening Fail panel"));
    EXPECT_FALSE(Shown("VideoPanel"));
    EXPECT_TRUE(Shown("FailPanel"));
    // One fail for two time-outs: the first ended in extra time and was not counted.
    EXPECT_EQ(round.sqFail, 1);
}

TEST_F(ExtraTimeTest, ClosedEarlyVideoSaysSoAndFailsTheRoundOneSecondLater) {
    ProvideAds(platform::AdShowOutcome::ClosedEarly);
    auto& round = TimeOutCloseToFinish();
    engine::LogCapture log;
    Accept();
    ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("The ad was skipped before reaching the end."); },
                                60 * 30));
    EXPECT_EQ(device.toasts, std::vector<std::string>{"The video was closed before its end: no extra time."});
    ExpectFailPanelAfter(round, engine.time().time, 1.0);
}

class VideoFailureTest : public ExtraTimeTest, public ::testing::WithParamInterface<game::AdSwitches> {};

INSTANTIATE_TEST_SUITE_P(Networks, VideoFailureTest,
                         ::testing::Values(game::AdSwitches::FirstNetwork, game::AdSwitches::SecondNetwork));

TEST_P(VideoFailureTest, AVideoTheNetworkCannotShowEndsTheRoundAtOnceWithAToast) {
    ProvideAds(platform::AdShowOutcome::FailedToShow);
    ads->first.Initialize("app");
    ads->first.ScriptNextShow(platform::AdShowOutcome::FailedToShow);
    // ProvideAds has selected the second network, so the parameter has to be written after it and
    // before the round starts.
    game::AdSwitch = int(GetParam());
    auto& round = TimeOutCloseToFinish();
    ASSERT_TRUE(Shown("VideoPanel"));
    Accept();
    // The request goes out half a second after the answer; its failure ends the round there and then,
    // not at the time limit.
    ExpectFailPanelAfter(round, engine.time().time, 0.5);
    EXPECT_EQ(device.toasts, std::vector<std::string>{"The video could not be shown: no extra time."});
}

/// Says a video is loaded and never shows it, nor reports anything: a network that went silent.
struct SilentFirstNetwork : platform::FirstAdNetwork {
    void Initialize(const std::string&) override {}
    void LoadRewardedVideo(const std::string&) override {}
    // Reports a video from the start, though LoadRewardedVideo does nothing, so nothing in the
    // network holds the offer back.
    bool IsRewardedVideoLoaded() const override { return true; }
    void ShowRewardedVideo() override {}
};

TEST_F(ExtraTimeTest, VideoThatNeverAnswersEndsInTheFailPanelAfterTheTimeLimit) {
    SilentFirstNetwork silent;
    engine.ProvideService<platform::FirstAdNetwork>(&silent);
    game::AdSwitch = int(game::AdSwitches::FirstNetwork);
    AdventureGamePlayController::VIDEO_AD_SCORE_RATIO = 0.8f;
    auto& round = TimeOutCloseToFinish();
    Accept();
    const double acceptedAt = engine.time().time;
    // The half second is the wait between the answer and the request; the round's own limit runs
    // from the request.
    const double limit = 0.5 + AdventureGamePlayController::VIDEO_RESULT_TIME_LIMIT;
    engine.Run(limit - 0.5);
    EXPECT_FALSE(Shown("FailPanel"));
    EXPECT_TRUE(player->isPaused);

    // As on a cancel: the fail panel one second after the round gave up waiting.
    ExpectFailPanelAfter(round, acceptedAt, limit + 1.0);
}

TEST_F(ExtraTimeTest, UntouchedOfferFailsAfterAboutNineSecondsWithoutAnEvent) {
    ProvideAds(platform::AdShowOutcome::Watched);
    TimeOutCloseToFinish();
    const double openedAt = engine.time().time;
    EXPECT_EQ(engine.Find("CountDownText")->GetComponent<engine::Text>()->text, "10");
    engine.Run(4.5);
    EXPECT_EQ(engine.Find("CountDownText")->GetComponent<engine::Text>()->text, "5");
    ASSERT_TRUE(engine.RunUntil([&] { return Shown("FailPanel"); }, 60 * 10));
    EXPECT_NEAR(engine.time().time - openedAt, 9.0, 0.05);
    EXPECT_FALSE(Shown("VideoPanel"));
    // Counts cannot be negative, so a sum of 0 means neither event was sent: an offer that lapses
    // is not reported as a refusal.
    EXPECT_EQ(analytics.Count("EXTRA_TIME_ACCEPTED") + analytics.Count("EXTRA_TIME_REJECTED"), 0);
}

TEST_F(ExtraTimeTest, DecliningFailsAtOnceAndTheNextOfferCountsFromTenAgain) {
    ProvideAds(platform::AdShowOutcome::Watched);
    auto& round = TimeOutCloseToFinish();
    // Three seconds take the counter below 10, which gives the last check of this test something
    // to catch.
    engine.Run(3.0);
    ASSERT_TRUE(test_support::TapNamed(engine, "NoButton", "VideoPanel"));
    EXPECT_EQ(analytics.Count("EXTRA_TIME_REJECTED"), 1);
    EXPECT_TRUE(Shown("FailPanel"));
    EXPECT_EQ(round.sqFail, 1);

    engine.Run(1.0);
    ASSERT_TRUE(test_support::TapNamed(engine, "ReplayButton", "FailPanel"));
    FinishCountdown();
    RunClockTo(round, 30.0f);
    // The replay must have cleared the score. Had the old 85 stayed, 85 + 85 = 170 would pass the
    // target of 100 and the round would end in success with no offer.
    round.IncrementScore(8.5f);
    RunClockTo(round, -0.001f);
    ASSERT_TRUE(Shown("VideoPanel"));
    EXPECT_EQ(engine.Find("CountDownText")->GetComponent<engine::Text>()->text, "10");
}

} // namespace
} // namespace modes_test
