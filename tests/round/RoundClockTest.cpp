// The host's round clock as every phone hears it, the end of the round on each phone, and the round's
// own score.
#include "game/multiplayer/NetworkStates.h"
#include "game/shot/Player.h"
#include "tests/round/RoundFixture.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace roundtest;

namespace {

struct ClockPhones : RoundPhones {
    CharacterRecord me = AddPlayer("Host");
    Player& player = host.engine.CreateObject("Player").AddComponent<Player>();
    MultiPlayerGamePlayController& round = On<MultiPlayerGamePlayController>(host);

    /// Starts the round with the given length; the countdown is over at once (the scene has none).
    void Start(int32_t totalTime) {
        round.totalTime = totalTime;
        Object(host, MULTI_PLAYER_GAME_PLAY_PANEL).SetActive(true);
        In(client, [&] { Object(client, MULTI_PLAYER_GAME_PLAY_PANEL).SetActive(true); });
        Step();
        EXPECT_TRUE(player.isPaused) << "no throw before the countdown has run";
        player.isPlayerSetupComplete = true;
        player.isPaused = false;
    }
    bool Shown(Phone& phone) { return Object(phone, "MultiplayerSuccessPanel").activeSelf(); }
};

std::vector<int32_t> CountDown(int32_t from) {
    std::vector<int32_t> values(static_cast<size_t>(from));
    std::iota(values.rbegin(), values.rend(), 0);
    return values;
}

} // namespace

TEST(RoundClockTest, TheHostSendsEveryWholeSecondLeftAndEachPhoneEndsTheRoundAtZero) {
    struct Case {
        int32_t totalTime;
        std::vector<int32_t> sent;
        double secondsToZero; // of play, from the clock's first step
    };
    const std::vector<Case> cases = {
        {60, CountDown(60), 59.0},
        {3, {2, 1, 0}, 2.0},
        // A round of no length ends at once instead of never, and its bar stays a number.
        {0, {0}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalTime);
        ClockPhones s;
        s.Start(c.totalTime);
        const double started = s.host.engine.time().time;
        ASSERT_TRUE(
            s.RunUntil([&] { return !s.hostHeard->timesLeft.empty() && s.hostHeard->timesLeft.back() <= 0; },
                       c.totalTime + 5.0));
        EXPECT_NEAR(s.host.engine.time().time - started, c.secondsToZero, 0.1);
        const auto* bar = s.round.timeSliderFillArea.get();
        EXPECT_FLOAT_EQ(bar->transform().localScale.x, 0.0f);

        // Every phone shows its results once the final scores are in.
        ASSERT_TRUE(s.RunUntil([&] { return s.clientHeard->timesLeft == c.sent; }, 1.0));
        ASSERT_TRUE(s.RunUntil([&] { return s.Shown(s.host) && s.Shown(s.client); }, 1.0));
        EXPECT_TRUE(s.Shown(s.client));
        EXPECT_EQ(s.hostHeard->timesLeft, c.sent);
        EXPECT_EQ(s.clientHeard->timesLeft, c.sent) << "nothing more once the clock is out";
        EXPECT_TRUE(s.player.isPaused);
        EXPECT_EQ(s.round.totalRounds, 1);
        ASSERT_EQ(s.round.winnersByRound.size(), 1u);
        EXPECT_EQ(s.me->roundsWon, 1) << "the only player wins";
    }
}

TEST(RoundClockTest, ABasketScoresIntoTheOwnCharacterUntilTheTimeOutReachesThePhone) {
    ClockPhones s;
    s.Start(3);
    s.player.distanceFromRim = 4.9f;
    s.round.IncrementScore(2.5f);
    EXPECT_EQ(s.round.score, 12) << "the integer part of 12.25";
    NetworkId id = s.me->netid;
    ASSERT_TRUE(s.RunUntil([&] {
        auto on = Character::Of(s.client.Entity(id));
        return on && on->Score() == 12;
    }));

    ASSERT_TRUE(s.RunUntil([&] { return s.round.isRoundOver(); }, 5.0));
    engine::LogCapture log;
    s.round.IncrementScore(2.5f);
    EXPECT_EQ(s.round.score, 12);
    EXPECT_TRUE(log.Contains("A basket after the time-out; not counted"));

    // The host's replay starts the next round on every phone with the scores back at 0.
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown(s.host); }, 1.0));
    s.On<MultiPlayerSuccesspanel>(s.host).ResetGame();
    ASSERT_TRUE(s.RunUntil([&] { return !s.Shown(s.host) && !s.Shown(s.client); }));
    EXPECT_EQ(s.round.score, 0);
    EXPECT_FALSE(s.round.isRoundOver());
    EXPECT_EQ(Character::Of(s.host.Entity(id))->Score(), 0);
}

TEST(RoundClockTest, APhoneWhoseSceneGoesBeforeItDecidedTheRoundStillDecidesIt) {
    ClockPhones s;
    s.Start(1);
    ASSERT_TRUE(s.RunUntil([&] { return s.round.isRoundOver(); }, 3.0));
    ASSERT_TRUE(s.round.awaitingFinalScores());
    // The host closes at once: the scene goes before the final scores are in.
    engine::LogCapture log;
    s.host.engine.Destroy(&s.Object(s.host, MULTI_PLAYER_GAME_PLAY_PANEL));
    s.Step();
    EXPECT_TRUE(log.Contains("Winner is: Host"));
    EXPECT_EQ(s.me->roundsWon, 1);
}
