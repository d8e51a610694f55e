// The winner step, the live scoreboard's order and row moves, and the results panel's ranking, names
// and controls on the host and on a joining phone.
#include "game/multiplayer/MultiplayerGamePlayPanelScoreBoardPlayerBehaviour.h"
#include "tests/round/RoundFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace roundtest;

namespace {

using Row = MultiplayerGamePlayPanelScoreBoardPlayerBehaviour;

// Gives the rows in the order of `players`, not in the board's own order, so the result compares
// index by index with a case's scores. Each player passed in must already have a row on the board.
std::vector<int> RowsOf(MultiPlayerGamePlayPanelScoreBoardController& board,
                        const std::vector<CharacterRecord>& players) {
    std::vector<int> rows;
    for (const CharacterRecord& p : players)
        rows.push_back(board.rowDictionary.at(p->netid)->currentRow);
    return rows;
}

} // namespace

// DetermineWinner takes no arguments: it works on the registry that AddPlayer filled. It leaves
// three traces, the log lines, the raised `roundsWon` and the returned list, and all three must
// agree. For 30, 10, 30 the top score is 30, so P0 and P2 go from 0 to 1 round won and P1 stays at
// 0.
TEST(ScoreBoardTest, TheWinnersAreEveryPlayerOnTheTopScore) {
    struct Case {
        const char* what;
        std::vector<int32_t> scores;
        std::vector<int32_t> roundsWonAfter;
        int32_t max;
    };
    // A top score of 0 is still a top score: when nobody scored, all players are tied and each
    // wins the round.
    const std::vector<Case> cases = {
        {"one top scorer", {10, 30, 20}, {0, 1, 0}, 30},
        {"two tied on top", {30, 10, 30}, {1, 0, 1}, 30},
        {"nobody scored", {0, 0, 0}, {1, 1, 1}, 0},
        {"a host alone", {7}, {1}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundPhones s;
        std::vector<CharacterRecord> players;
        for (size_t i = 0; i < c.scores.size(); ++i)
            players.push_back(s.AddPlayer("P" + std::to_string(i), c.scores[i]));
        engine::LogCapture log;
        const std::vector<CharacterRecord> winners = DetermineWinner();
        EXPECT_TRUE(log.Contains("Max score this round is: " + std::to_string(c.max)));
        std::vector<int32_t> roundsWon;
        for (size_t i = 0; i < players.size(); ++i) {
            roundsWon.push_back(players[i]->roundsWon);
            // Every player began with 0 rounds won, so a 1 marks a winner of this round; the log
            // must name exactly those players.
            EXPECT_EQ(log.Contains("Winner is: P" + std::to_string(i)), players[i]->roundsWon == 1);
        }
        EXPECT_EQ(roundsWon, c.roundsWonAfter);
        EXPECT_EQ(winners.size(), size_t(std::count(roundsWon.begin(), roundsWon.end(), 1)));
    }
}

TEST(ScoreBoardTest, RowsFollowTheSelectionSortOfTheScores) {
    struct Case {
        std::vector<int32_t> scores; // in registry order
        // Indexed by player in registry order, not by row: for scores 30, 10, 20 the first player
        // is in row 1, the second in row 3 and the third in row 2.
        std::vector<int> rows;
    };
    const std::vector<Case> cases = {
        {{30, 10, 20}, {1, 3, 2}},
        {{10, 10, 5}, {1, 2, 3}},
        // Equal scores: the sort never swaps, so the last of them ends on top.
        {{20, 20, 20}, {3, 2, 1}},
        {{0, 50}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.scores));
        RoundPhones s;
        std::vector<CharacterRecord> players;
        // The players join with score 0 and get the case's scores after the board is built, so the
        // built order and the sorted order are checked apart.
        for (size_t i = 0; i < c.scores.size(); ++i)
            players.push_back(s.AddPlayer("Player" + std::to_string(i)));
        s.Object(s.host, MULTI_PLAYER_GAME_PLAY_PANEL).SetActive(true);
        // The board is read after one frame with its panel active. The host's engine alone is
        // stepped, as the joining phone has no part here.
        s.host.engine.Step(nettest::FRAME);
        auto& board = s.On<MultiPlayerGamePlayPanelScoreBoardController>(s.host);
        ASSERT_EQ(board.rowList.size(), c.scores.size());
        std::vector<int> built(c.scores.size());
        std::iota(built.begin(), built.end(), 1);
        EXPECT_EQ(RowsOf(board, players), built) << "built in registry order";

        for (size_t i = 0; i < players.size(); ++i)
            players[i]->score = c.scores[i];
        // Called directly after the scores are written into the records, so the new rows can be
        // read without running another frame.
        board.UpdateScoreBoard();
        EXPECT_EQ(RowsOf(board, players), c.rows);
        EXPECT_EQ(board.rowDictionary.at(players[0]->netid)->scoreText->text, std::to_string(c.scores[0]));
    }
}

TEST(ScoreBoardTest, ARowMovesWithAnAnimationOnlyWhenItsRowChanges) {
    RoundPhones s;
    // The player with the empty name is second in the registry and so starts in row 2, with a row
    // above to move into and a row below.
    CharacterRecord anna = s.AddPlayer("Anna"), ben = s.AddPlayer(""), cleo = s.AddPlayer("Cleo");
    s.Object(s.host, MULTI_PLAYER_GAME_PLAY_PANEL).SetActive(true);
    s.host.engine.Step(nettest::FRAME);
    auto& board = s.On<MultiPlayerGamePlayPanelScoreBoardController>(s.host);
    Row& row = *board.rowDictionary.at(ben->netid);
    EXPECT_EQ(board.rowDictionary.at(anna->netid)->nameText->text, "A") << "the first character only";
    EXPECT_EQ(row.nameText->text, "") << "nothing for an empty name";
    EXPECT_EQ(row.insideImage->color, ben->color);

    // Taken before the call, because a move that is not needed would show up as an added clip.
    const int clips = row.anim->clipCount();
    row.setRow(2); // already there
    EXPECT_EQ(row.anim->clipCount(), clips);
    EXPECT_EQ(row.currentRow, 2);

    // Up from row 2 to row 1: swings right and slides up one row height.
    s.host.engine.Run(1.0);
    const auto* box = row.GetComponent<engine::RectBox>();
    // Measured after a second without a move, so it is a resting position; the end of the slide is
    // checked relative to it.
    const float restY = box->offsetMin.y;
    row.setRow(1);
    EXPECT_TRUE(row.anim->isPlaying());
    // Part of the way through the move, when the sideways swing can be seen. After 0.5 seconds
    // more, 0.8 in all, the animation must be over and the swing back at 0.
    s.host.engine.Run(0.3);
    EXPECT_GT(box->offsetMin.x, 0.0f) << "an upward move swings right";
    s.host.engine.Run(0.5);
    EXPECT_FALSE(row.anim->isPlaying());
    EXPECT_FLOAT_EQ(box->offsetMin.x, 0.0f);
    EXPECT_FLOAT_EQ(box->offsetMin.y, restY + row.rowHeight);

    // A score that changes fires "makescore"; the same score again does not.
    auto* animator = row.scoreText->GetComponent<engine::Animator>();
    // The score goes from 0 to 12 with the first call, which fires the trigger; the second call
    // brings no change, so the count stays at 1.
    row.updateScore(12);
    row.updateScore(12);
    EXPECT_EQ(animator->Count("makescore"), 1);
    EXPECT_EQ(row.scoreText->text, "12");

    // A player who leaves is removed; the board is built again for the others.
    s.host.layer->Detach(*s.host.layer->FindEntity(cleo->netid));
    s.host.engine.Step(nettest::FRAME);
    EXPECT_FALSE(CharacterObjectRegistry::GetCharacterViaEntityNetworkId(cleo->netid));
    // Checked through the board and not through `row`, which was taken before the board was built
    // again.
    EXPECT_EQ(board.rowList.size(), 2u);
    EXPECT_FALSE(board.rowDictionary.contains(cleo->netid));
}

// Rounds won decide first and the score breaks the tie: 10 points with one round won stand above
// 99999 points with none, and 99999 stands above 0. The long name has 15 characters counting the
// space, and its first 12 are "Fifteen lett".
TEST(ScoreBoardTest, ResultsRankRoundsWonAboveScoreAndCutNamesToTwelve) {
    RoundPhones s;
    s.AddPlayer("Fifteen letters", 99999, 0);
    s.AddPlayer("Short", 10, 1);
    s.AddPlayer("Zero", 0, 0);
    auto& results = s.Object(s.host, "MultiplayerSuccessPanel");
    results.SetActive(true);
    auto& panel = s.On<MultiPlayerSuccesspanel>(s.host);
    std::vector<std::string> lines;
    for (const auto& row : panel.rows())
        lines.push_back(row->name->text + "|" + row->score->text + "|" + row->roundsWon->text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Short|10|1", "Fifteen lett|99999|0", "Zero|0|0"}));
    // Record 1 is "Short", the second player added, who is now in the first line: the colour must
    // follow the player through the ranking.
    EXPECT_EQ(panel.rows()[0]->name->color,
              CharacterObjectRegistry::AllPlayersDictionary().Records()[1]->color);
    EXPECT_TRUE(panel.refreshButton->activeSelf()) << "the host starts the next round";

    // Shown again: the old lines go, one line per player again.
    results.SetActive(false);
    results.SetActive(true);
    // Three lines and not six: showing the panel again must not add to the lines of the first
    // time.
    EXPECT_EQ(panel.rows().size(), 3u);
}

TEST(ScoreBoardTest, TheHostsCloseEndsTheSessionAndAJoiningPhoneLeavesOnceItHasEnded) {
    RoundPhones s;
    s.AddPlayer("Host");
    // The host's character has to reach the joining phone first, which proves that the session is
    // up before either side closes.
    ASSERT_TRUE(s.RunUntil([&] { return !s.client.layer->Entities().empty(); }));

    // The joining phone: no replay control; close only hides the panel while the session runs.
    auto& results = s.Object(s.client, "MultiplayerSuccessPanel");
    auto& panel = s.On<MultiPlayerSuccesspanel>(s.client);
    // Showing the panel and pressing close both need the joining phone's own values, such as its
    // game mode, to be live; outside In the host's would be used.
    s.In(s.client, [&] {
        results.SetActive(true);
        EXPECT_FALSE(panel.refreshButton->activeSelf());
        panel.CloseButton();
    });
    EXPECT_FALSE(results.activeSelf());
    // Gives a scene change the frame it would need, so that the check for "Menu" can catch one.
    s.Step();
    EXPECT_NE(s.client.engine.activeSceneName(), "Menu");

    // The host closes: its session ends and it goes to the menu.
    auto& hostResults = s.Object(s.host, "MultiplayerSuccessPanel");
    hostResults.SetActive(true);
    s.On<MultiPlayerSuccesspanel>(s.host).CloseButton();
    // The session is over as soon as the call returns, with no frame in between. The joining phone
    // learns of it only while frames run, hence the wait below.
    EXPECT_FALSE(s.host.layer->IsRunning());
    ASSERT_TRUE(s.RunUntil([&] { return !s.client.layer->IsConnected(); }));
    EXPECT_EQ(s.host.engine.activeSceneName(), "Menu");

    // The joining phone reaches its results after the session ended: its close takes it to the menu.
    s.In(s.client, [&] {
        // The same panel as before: the joining phone never left its play scene, so `results` and
        // `panel` still refer to live objects.
        results.SetActive(true);
        panel.CloseButton();
    });
    s.Step();
    EXPECT_EQ(s.client.engine.activeSceneName(), "Menu");
    EXPECT_FALSE(s.client.layer->IsRunning());
}
