// The winner step, the live scoreboard's order and row moves, and the results panel's ranking, names
// and controls on the host and on a joining phone.
#include "game/multiplayer/MultiplayerGamePlayPanelScoreBoardPlayerBehaviour.h"
#include "game/ui/DialogLook.h"
#include "game/ui/TextContrast.h"
#include "platform/desktop/l10n/DesktopLocalization.h"
#include "tests/round/RoundFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace roundtest;

namespace {

using Row = MultiplayerGamePlayPanelScoreBoardPlayerBehaviour;

// Gives the players' rows in the order of the players passed in, whatever order the board keeps
// its own list in. A player without a row makes at() throw, so a missing row fails the test
// instead of shortening the result.
std::vector<int> RowsOf(MultiPlayerGamePlayPanelScoreBoardController& board,
                        const std::vector<CharacterRecord>& players) {
    std::vector<int> rows;
    for (const CharacterRecord& p : players)
        rows.push_back(board.rowDictionary.at(p->netid)->currentRow);
    return rows;
}

engine::RectBox::Rect RectOf(const engine::GameObject& object) {
    return object.GetComponent<engine::RectBox>()->ScreenRect();
}

// The grey box the rows stand in: its slots together.
engine::RectBox::Rect Board(Phone& phone) {
    engine::GameObject* slots = phone.engine.Find("ScoreBoardSlots", true);
    // Starts inside out, so the first slot sets all four edges and later slots can only widen
    // them. With no slots the width would come out negative and no row could count as inside.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::GameObject* slot : slots->children()) {
        const auto r = RectOf(*slot);
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Inside(const engine::RectBox::Rect& r, const engine::RectBox::Rect& box) {
    // A row may touch the edge of the box. The hundredth of a unit takes up float rounding when
    // edges are added from position and size.
    constexpr float slack = 0.01f;
    return r.x >= box.x - slack && r.y >= box.y - slack && r.x + r.width <= box.x + box.width + slack &&
           r.y + r.height <= box.y + box.height + slack;
}

} // namespace

// Players start with no rounds won, so a count of 1 afterwards marks a winner of this round. When
// nobody scores, the top score is 0 and all three players share it, so all three win.
TEST(ScoreBoardTest, TheWinnersAreEveryPlayerOnTheTopScore) {
    struct Case {
        const char* what;
        std::vector<int32_t> scores;
        std::vector<int32_t> roundsWonAfter;
        int32_t max;
    };
    const std::vector<Case> cases = {
        {"one top scorer", {10, 30, 20}, {0, 1, 0}, 30},
        {"two tied on top", {30, 10, 30}, {1, 0, 1}, 30},
        {"nobody scored", {0, 0, 0}, {1, 1, 1}, 0},
        {"a host alone", {7}, {1}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New phones for each case: DetermineWinner takes no arguments and works on the registered
        // players, so players or round counts left from another case would change its answer.
        RoundPhones s;
        std::vector<CharacterRecord> players;
        for (size_t i = 0; i < c.scores.size(); ++i)
            players.push_back(s.AddPlayer("P" + std::to_string(i), c.scores[i]));
        // The capture begins before DetermineWinner, whose lines it has to hold.
        engine::LogCapture log;
        const std::vector<CharacterRecord> winners = DetermineWinner();
        EXPECT_TRUE(log.Contains("Max score this round is: " + std::to_string(c.max)));
        std::vector<int32_t> roundsWon;
        for (size_t i = 0; i < players.size(); ++i) {
            roundsWon.push_back(players[i]->roundsWon);
            // Checks both ways: a winner must be logged and a loser must not be. Scores 30, 10, 30
            // have to log P0 and P2 but not P1. The search is for a piece of text, so with ten or
            // more players "P1" would also match the line for P10.
            EXPECT_EQ(log.Contains("Winner is: P" + std::to_string(i)), players[i]->roundsWon == 1);
        }
        EXPECT_EQ(roundsWon, c.roundsWonAfter);
        // Compares the number of winners returned with the number of raised counters; who they are
        // is covered by the counters above.
        EXPECT_EQ(winners.size(), size_t(std::count(roundsWon.begin(), roundsWon.end(), 1)));
    }
}

TEST(ScoreBoardTest, RowsFollowTheSelectionSortOfTheScores) {
    struct Case {
        std::vector<int32_t> scores; // in registry order
        std::vector<int> rows;
    };
    // The expected rows fit a sort that swaps the smallest score to the front, with rows then
    // given out from the end of the list. For 10, 10, 5 the 5 changes places with the first 10,
    // which lands last and takes row 1; the second 10 keeps the middle and row 2. A change of sort
    // would therefore move tied players even though the order of the scores stays right.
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
        for (size_t i = 0; i < c.scores.size(); ++i)
            players.push_back(s.AddPlayer("Player" + std::to_string(i)));
        // The panel is shown and one frame is run before the rows are looked at; the size check
        // below stops the case if they have not been built by then.
        s.Object(s.host, MULTI_PLAYER_GAME_PLAY_PANEL).SetActive(true);
        s.host.engine.Step(nettest::FRAME);
        auto& board = s.On<MultiPlayerGamePlayPanelScoreBoardController>(s.host);
        ASSERT_EQ(board.rowList.size(), c.scores.size());
        // Nobody has been given a score yet, so the players are tied. Sorting three tied players
        // would give 3, 2, 1; finding 1, 2, 3 shows that building the board does not sort it.
        std::vector<int> built(c.scores.size());
        std::iota(built.begin(), built.end(), 1);
        EXPECT_EQ(RowsOf(board, players), built) << "built in registry order";

        // The scores go straight into the records and no frame runs before UpdateScoreBoard, so
        // the new rows come from that one call. The rows are also read without a frame in between:
        // currentRow changes at once, while the movement on screen follows later.
        for (size_t i = 0; i < players.size(); ++i)
            players[i]->score = c.scores[i];
        board.UpdateScoreBoard();
        EXPECT_EQ(RowsOf(board, players), c.rows);
        EXPECT_EQ(board.rowDictionary.at(players[0]->netid)->scoreText->text, std::to_string(c.scores[0]));
    }
}

TEST(ScoreBoardTest, ARowMovesWithAnAnimationOnlyWhenItsRowChanges) {
    RoundPhones s;
    // Ben is registered with an empty name on purpose. His row is the one followed below, and it
    // must work without an initial to show.
    CharacterRecord anna = s.AddPlayer("Anna"), ben = s.AddPlayer(""), cleo = s.AddPlayer("Cleo");
    s.Object(s.host, MULTI_PLAYER_GAME_PLAY_PANEL).SetActive(true);
    s.host.engine.Step(nettest::FRAME);
    auto& board = s.On<MultiPlayerGamePlayPanelScoreBoardController>(s.host);
    Row& row = *board.rowDictionary.at(ben->netid);
    EXPECT_EQ(board.rowDictionary.at(anna->netid)->nameText->text, "A") << "the first character only";
    EXPECT_EQ(row.currentRow, 2) << "placed on its row at once";
    EXPECT_EQ(row.nameText->text, "") << "nothing for an empty name";
    EXPECT_EQ(row.insideImage->color, ben->color);

    // The number of clips tells whether a move was prepared: asking for the row it already has
    // must add none.
    const int clips = row.anim->clipCount();
    row.setRow(2); // already there
    EXPECT_EQ(row.anim->clipCount(), clips);
    EXPECT_EQ(row.currentRow, 2);

    // Up from row 2 to row 1: swings right and slides up one row height.
    s.host.engine.Run(1.0);
    const auto* box = row.GetComponent<engine::RectBox>();
    // The resting place is read after a full second, so that a movement left over from building
    // the board cannot shift the values the end of the move is compared with.
    const float restX = box->offsetMin.x, restY = box->offsetMin.y;
    row.setRow(1);
    EXPECT_TRUE(row.anim->isPlaying());
    // Looks once in the middle of the move and once after its end: at 0.3 s the row is still out
    // to the right, and 0.5 s later it has stopped. A move that lasted 0.8 s or longer would fail
    // here.
    s.host.engine.Run(0.3);
    EXPECT_GT(box->offsetMin.x, restX) << "an upward move swings right";
    s.host.engine.Run(0.5);
    EXPECT_FALSE(row.anim->isPlaying());
    // The swing sideways is undone by the end, and what remains is the step up. offsetMin.y grows
    // upwards, so going from row 2 to row 1 adds one row height.
    EXPECT_FLOAT_EQ(box->offsetMin.x, restX);
    EXPECT_FLOAT_EQ(box->offsetMin.y, restY + row.rowHeight);

    // A score that changes fires "makescore"; the same score again does not.
    auto* animator = row.scoreText->GetComponent<engine::Animator>();
    row.updateScore(12);
    row.updateScore(12);
    EXPECT_EQ(animator->Count("makescore"), 1);
    EXPECT_EQ(row.scoreText->text, "12");

    // A player who leaves is removed; the board is built again for the others.
    s.host.layer->Detach(*s.host.layer->FindEntity(cleo->netid));
    // The board takes the change in during a frame. The reference to Ben's row is not used from
    // here on, because the rows are built again and it may no longer point at a live one.
    s.host.engine.Step(nettest::FRAME);
    EXPECT_FALSE(CharacterObjectRegistry::GetCharacterViaEntityNetworkId(cleo->netid));
    EXPECT_EQ(board.rowList.size(), 2u);
    EXPECT_FALSE(board.rowDictionary.contains(cleo->netid));
}

// A shared initial gets a running number, counted per letter in list order, so in Anna, Ben, Bea,
// Anton the last one is A2 although a B stands between. An initial nobody shares stays bare, and
// empty names stay empty instead of being numbered. É takes two bytes in UTF-8, so taking the
// first byte alone would break it.
TEST(ScoreBoardTest, PlayersWhoShareAnInitialAreToldApart) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {{"Bot 1", "Bot 2", "Host"}, {"B1", "B2", "H"}},
        {{"Anna", "Ben", "Bea", "Anton"}, {"A1", "B1", "B2", "A2"}},
        {{"Émile", "Élodie", "Jörg"}, {"É1", "É2", "J"}},
        {{"", "", "Cleo"}, {"", "", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.names));
        // ScoreBoardInitials needs nothing but the records, so they are made here without phones
        // or a registry.
        std::vector<CharacterRecord> records;
        for (const std::string& name : c.names)
            records.push_back(std::make_shared<CharacterObject>(CharacterObject{.userName = name}));
        EXPECT_EQ(ScoreBoardInitials(records), c.shown);
    }
}

TEST(ScoreBoardTest, RowsStayInsideTheBoardWhileTheyReorder) {
    RoundPhones s;
    std::vector<CharacterRecord> players;
    for (const char* name : {"Host", "Bot 1", "Bot 2", "Bot 3"})
        players.push_back(s.AddPlayer(name));
    s.Object(s.host, MULTI_PLAYER_GAME_PLAY_PANEL).SetActive(true);
    s.host.engine.Step(nettest::FRAME);
    auto& board = s.On<MultiPlayerGamePlayPanelScoreBoardController>(s.host);
    ASSERT_EQ(board.rowList.size(), 4u);
    // Measured from the slots and not from the rows, so a row that swings out too far cannot widen
    // the limit it is checked against.
    const engine::RectBox::Rect box = Board(s.host);
    // Scores that overtake one another faster than a move lasts.
    const std::vector<std::vector<int32_t>> scores = {{0, 5, 0, 0},   {0, 5, 9, 0},    {12, 5, 9, 0},
                                                      {12, 5, 9, 20}, {12, 25, 9, 20}, {30, 25, 9, 20}};
    for (const auto& round : scores) {
        for (size_t i = 0; i < players.size(); ++i)
            players[i]->score = round[i];
        board.UpdateScoreBoard();
        // Looks at the rows after each single frame, because a row that strays does so during its
        // sideways swing and would be back in place by the end. The next scores arrive after
        // twelve frames, while moves are still under way.
        for (int frame = 0; frame < 12; ++frame) {
            s.host.engine.Step(nettest::FRAME);
            for (const auto& row : board.rowList)
                ASSERT_TRUE(Inside(RectOf(row->gameObject()), box))
                    << row->nameText->text << " at frame " << frame << " of "
                    << ::testing::PrintToString(round);
        }
    }
    // Once the moves end, each row stands on its own slot in the order of the last scores.
    s.host.engine.Run(1.0);
    // The last scores are 30, 25, 9 and 20, so the third player drops to row 4 and the fourth
    // takes row 3.
    EXPECT_EQ(RowsOf(board, players), (std::vector<int>{1, 2, 4, 3}));
    // currentRow is only the number a row was given. The places on screen are compared as well: if
    // a move cut short by the next one left two rows on the same slot, the numbers would still be
    // right.
    std::vector<float> tops;
    for (const CharacterRecord& p : players)
        tops.push_back(RectOf(board.rowDictionary.at(p->netid)->gameObject()).y);
    // Any two rows must be about a full row height apart; the missing hundredth allows for
    // rounding.
    for (size_t i = 0; i < tops.size(); ++i)
        for (size_t j = i + 1; j < tops.size(); ++j)
            EXPECT_GT(std::abs(tops[i] - tops[j]), board.rowList[0]->rowHeight * 0.99f) << i << " and " << j;
}

TEST(ScoreBoardTest, NamesAndInitialsReadOnTheirBackgrounds) {
    RoundPhones s;
    // The four colours of the table, and the white of later players, by arrival.
    std::vector<CharacterRecord> players;
    for (const char* name : {"Red", "Green", "Blue", "Amber", "White"})
        players.push_back(s.AddPlayer(name));
    s.Object(s.host, MULTI_PLAYER_GAME_PLAY_PANEL).SetActive(true);
    s.host.engine.Step(nettest::FRAME);
    auto& board = s.On<MultiPlayerGamePlayPanelScoreBoardController>(s.host);
    auto& results = s.Object(s.host, "MultiplayerSuccessPanel");
    results.SetActive(true);
    auto& panel = s.On<MultiPlayerSuccesspanel>(s.host);
    // Nobody has scored or won a round, so the lines keep the order of arrival. That is why index
    // 3 at the end of the test is the fourth player, Amber.
    ASSERT_EQ(panel.rows().size(), players.size());
    // The two panels need opposite care. Here the names wear the players' colours on one fixed
    // dialog colour, while on the board below the player's colour is the background and the
    // initial has to stand out from it.
    for (const auto& line : panel.rows()) {
        SCOPED_TRACE(line->name->text);
        EXPECT_GE(ContrastRatio(line->name->color, DIALOG_COLOR), MIN_TEXT_CONTRAST);
    }
    for (const CharacterRecord& p : players) {
        SCOPED_TRACE(p->userName);
        const Row& row = *board.rowDictionary.at(p->netid);
        EXPECT_GE(ContrastRatio(row.nameText->color, row.insideImage->color), MIN_TEXT_CONTRAST);
    }
    // A colour that reads already is kept: the amber line shows the player's own colour.
    EXPECT_EQ(panel.rows()[3]->name->color, players[3]->color);
}

TEST(ScoreBoardTest, ResultsRankRoundsWonAboveScoreAndCutNamesToTwelve) {
    RoundPhones s;
    // The numbers are the score, then the rounds won: 99999 points without a round must rank below
    // 10 points with one. The two players with neither keep the order in which they joined.
    s.AddPlayer("Fifteen letters", 99999, 0);
    s.AddPlayer("Short", 10, 1);
    s.AddPlayer("Zero", 0, 0);
    s.AddPlayer("Jörg-Heinrich Müller", 0, 0);
    auto& results = s.Object(s.host, "MultiplayerSuccessPanel");
    results.SetActive(true);
    auto& panel = s.On<MultiPlayerSuccesspanel>(s.host);
    // Each line becomes one text, so a single comparison covers the order as well as the name,
    // score and rounds won.
    std::vector<std::string> lines;
    for (const auto& row : panel.rows())
        lines.push_back(row->name->text + "|" + row->score->text + "|" + row->roundsWon->text);
    // Twelve characters, not bytes.
    EXPECT_EQ(lines, (std::vector<std::string>{"Short|10|1", "Fifteen lett|99999|0", "Zero|0|0",
                                               "Jörg-Heinric|0|0"}));
    // Green reads on the panel as it is.
    EXPECT_EQ(panel.rows()[0]->name->color,
              CharacterObjectRegistry::AllPlayersDictionary().Records()[1]->color);
    EXPECT_TRUE(panel.refreshButton->activeSelf()) << "the host starts the next round";

    // Shown again: the old lines go, one line per player again.
    results.SetActive(false);
    results.SetActive(true);
    // Eight lines here would mean that the second showing added to the lines of the first.
    EXPECT_EQ(panel.rows().size(), 4u);
}

TEST(ScoreBoardTest, ResultsSayWhoWonTheRoundUnderHeadedColumns) {
    struct Case {
        std::vector<int32_t> scores;
        std::string said;
    };
    for (const Case& c :
         {Case{{10, 30, 20}, "Round won by Bea"}, Case{{30, 10, 30}, "Round won by Al, Cy"}}) {
        SCOPED_TRACE(c.said);
        platform::DesktopLocalization english("en"); // outlives the phones
        RoundPhones s;
        const char* names[] = {"Al", "Bea", "Cy"};
        for (size_t i = 0; i < c.scores.size(); ++i)
            s.AddPlayer(names[i], c.scores[i]);
        // The panel takes the winners from winnersByRound, so the round's result has to be stored
        // before the panel is shown. Tied winners are named in order of joining: 30, 10, 30 gives
        // Al and Cy.
        s.On<MultiPlayerGamePlayController>(s.host).winnersByRound.push_back(DetermineWinner());
        // The English texts are in place before the panel is activated, since the winner line and
        // headings are read right after it, with no frame in between.
        s.host.engine.ProvideService<platform::Localization>(&english);
        s.Object(s.host, "MultiplayerSuccessPanel").SetActive(true);
        EXPECT_EQ(s.On<MultiPlayerSuccesspanel>(s.host).winnerText->text, c.said);
        for (const auto& [heading, text] :
             {std::pair{"ScoreHeading", "Score"}, std::pair{"RoundsWonHeading", "Rounds won"}})
            EXPECT_EQ(s.Object(s.host, heading).GetComponent<engine::Text>()->text, text);
    }
}

TEST(ScoreBoardTest, TheHostsCloseEndsTheSessionAndAJoiningPhoneLeavesOnceItHasEnded) {
    RoundPhones s;
    s.AddPlayer("Host");
    // Waits until the host's player has reached the other phone, so that its results panel is
    // opened while it really is part of the session.
    ASSERT_TRUE(s.RunUntil([&] { return !s.client.layer->Entities().empty(); }));

    // The joining phone: no replay control; close only hides the panel while the session runs.
    auto& results = s.Object(s.client, "MultiplayerSuccessPanel");
    auto& panel = s.On<MultiPlayerSuccesspanel>(s.client);
    s.In(s.client, [&] {
        results.SetActive(true);
        EXPECT_FALSE(panel.refreshButton->activeSelf());
        panel.CloseButton();
    });
    EXPECT_FALSE(results.activeSelf());
    // One step gives a wrongly requested scene change the chance to happen; without it the check
    // that the phone is not in the menu would prove little.
    s.Step();
    EXPECT_NE(s.client.engine.activeSceneName(), "Menu");

    // The host closes: its session ends and it goes to the menu.
    auto& hostResults = s.Object(s.host, "MultiplayerSuccessPanel");
    hostResults.SetActive(true);
    s.On<MultiPlayerSuccesspanel>(s.host).CloseButton();
    // The host's session is over as soon as the button's handler returns. The joining phone learns
    // of it only while the phones run on, hence the wait that follows.
    EXPECT_FALSE(s.host.layer->IsRunning());
    ASSERT_TRUE(s.RunUntil([&] { return !s.client.layer->IsConnected(); }));
    EXPECT_EQ(s.host.engine.activeSceneName(), "Menu");

    // The joining phone reaches its results after the session ended: its close takes it to the menu.
    s.In(s.client, [&] {
        results.SetActive(true);
        panel.CloseButton();
    });
    // The same button on the same panel now leads to the menu, because the phone is no longer
    // connected. The scene is looked at after one step, as above.
    s.Step();
    EXPECT_EQ(s.client.engine.activeSceneName(), "Menu");
    EXPECT_FALSE(s.client.layer->IsRunning());
}
